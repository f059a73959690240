/*
 * Collects a new password on one form with two roads, chosen by screenMode: a change, which also
 * asks for the current password, and a reset. Edits to the new pair go to the interactor's
 * validity check, whose verdict arrives in displayMessages and decides whether the save button is
 * enabled. Saving also goes through the interactor, and the presenter reports the result through a
 * display call. After a reset, success starts a login with the recovery values, and its outcome
 * leads to the home or login screen. screenMode must be set before the view loads, because the
 * layout, fields and button title are built from it.
 */
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordViewController.h"

#include "Kestrova/Scenes/Recovery/RecoveryViews.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Logging.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
// The height of an input before its message rows report what they need.
constexpr double initialInputHeight = 72;
}  // namespace

// Holds the keyboard registrations for as long as the screen lives. The type is completed in this
// source file, so code that creates or destroys it has to be here too.
struct NewPasswordViewController::KeyboardObservers {
    std::vector<platform::NotificationToken> tokens;
};

std::shared_ptr<NewPasswordViewController> NewPasswordViewController::getInstance() {
    return ui::Storyboard::named(NEW_PASSWORD_STORYBOARD_NAME)
        ->instantiate<NewPasswordViewController>(NEW_PASSWORD_STORYBOARD_ID);
}

std::shared_ptr<NewPasswordViewController> NewPasswordViewController::create() {
    return platform::Factory::make<NewPasswordViewController>();
}

// Both names are built once, and viewDidAppear reports the one that matches the road.
NewPasswordViewController::NewPasswordViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Settings/ChangePassword"),
      siteCatalystForgotPasswordPgName(std::string(APP_HEADER) +
                                       "/Login/NeedHelp/ForgotPassword/VerifyIdentity/CreateNewPassword") {}

// Defaulted here rather than in the header because deleting keyboardObservers_ needs the complete
// KeyboardObservers type.
NewPasswordViewController::~NewPasswordViewController() = default;

// Wires two chains to this screen: the scene's own interactor, presenter and router, and a login
// interactor that runs after a reset. The login chain reports through displayHomeScreen and
// displayAlertError.
void NewPasswordViewController::setup() {
    screen::wire<NewPasswordInteractor, NewPasswordPresenter, NewPasswordRouter>(*this);
    auto login = LoginInteractor::create();
    // The login presenter gets a weak reference because the screen keeps the presenter; a strong
    // one would keep both alive.
    loginPresenter_ = std::make_shared<NewPasswordLoginPresenter>(platform::weakSelf(this));
    login->presenter = loginPresenter_;
    loginInteractor = login;
}

// Built on first use and then reused. The title is chosen from screenMode at that first call, so
// changing the mode later would leave the old title in place. checkIfCanEnableSaveButton also
// reaches the button through here, so it works whether or not the bar has been set up.
std::shared_ptr<ui::BarButtonItem> NewPasswordViewController::rightBarButton() {
    if (rightBarButton_) return rightBarButton_;
    auto title = screenMode == PasswordScreenMode::changePassword ? localizedString("QK_New_Password_Save_Button")
                                                                  : localizedString("QK_Done", "Done");
    rightBarButton_ =
        ui::BarButtonItem::create(title, platform::bindWeak(this, &NewPasswordViewController::savePasswordTapped));
    rightBarButton_->accessibilityIdentifier = "NewPasswordSaveItem";
    recovery::styleBarItemTitle(*rightBarButton_);
    // Starts disabled, so nothing can be saved before checkIfCanEnableSaveButton has seen
    // acceptable fields.
    rightBarButton_->setEnabled(false);
    return rightBarButton_;
}

// Builds one view tree for both roads. The heading and the current password input are both created
// and placed, and setupFields later decides which of them is visible.
void NewPasswordViewController::loadView() {
    auto root = recovery::makeRootView(*this);
    auto scrolling = recovery::makeScrollingForm(*root, "NewPasswordScrollView");
    backgroundScrollView = scrolling.scrollView;
    // The form stays still until keyboardWillShow turns scrolling on.
    backgroundScrollView->isScrollEnabled = false;
    auto form = scrolling.form;

    createNewPasswordLabel = ui::Label::create();
    createNewPasswordLabel->setNumberOfLines(0);
    // Hidden by default; setupFields reveals it on the reset road.
    createNewPasswordLabel->setHidden(true);
    createNewPasswordLabel->setAccessibilityIdentifier("NewPasswordHeading");
    createNewPasswordLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    currentPasswordInputView = CustomTextInputComponentView::create();
    currentPasswordInputView->setAccessibilityIdentifier("NewPasswordCurrentInput");
    newPasswordInputView = CustomTextInputComponentView::create();
    newPasswordInputView->setAccessibilityIdentifier("NewPasswordNewInput");
    newPasswordConfirmationInputView = CustomTextInputComponentView::create();
    newPasswordConfirmationInputView->setAccessibilityIdentifier("NewPasswordConfirmInput");
    currentPasswordInputView->textField()->setAccessibilityIdentifier("NewPasswordCurrentField");
    newPasswordInputView->textField()->setAccessibilityIdentifier("NewPasswordNewField");
    newPasswordConfirmationInputView->textField()->setAccessibilityIdentifier("NewPasswordConfirmField");
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{createNewPasswordLabel, currentPasswordInputView,
                                                          newPasswordInputView, newPasswordConfirmationInputView}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        form->addSubview(view);
    }
    // These two height constraints are kept as members because customTextInputMinRequiredHeight
    // changes them later. The current password input gets a plain constant instead and stays at
    // 72.
    newPasswordHeightConstrant = newPasswordInputView->heightAnchor().constraintEqualToConstant(initialInputHeight);
    confirmPasswordRequiredHeightConstraint =
        newPasswordConfirmationInputView->heightAnchor().constraintEqualToConstant(initialInputHeight);
    // The heading and the current password input share the same top, 88 below the form's, which
    // works because only one of them is shown. On the change road the new password input starts at
    // 88 + 72 + 16 = 176, and the confirmation at 176 + 72 + 16 = 264 while the heights are still
    // at their initial value.
    for (const auto& constraint : {
             createNewPasswordLabel->topAnchor().constraintEqualTo(form->topAnchor(), 88),
             // Left aligned with the inputs' own headers, which start at the inputs' edge.
             createNewPasswordLabel->leadingAnchor().constraintEqualTo(currentPasswordInputView->leadingAnchor()),
             createNewPasswordLabel->trailingAnchor().constraintEqualTo(currentPasswordInputView->trailingAnchor()),
             currentPasswordInputView->topAnchor().constraintEqualTo(form->topAnchor(), 88),
             // The side margin of the sign-up and recovery forms the user comes from.
             currentPasswordInputView->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
             form->trailingAnchor().constraintEqualTo(currentPasswordInputView->trailingAnchor(), 32),
             currentPasswordInputView->heightAnchor().constraintEqualToConstant(initialInputHeight),
             newPasswordInputView->leadingAnchor().constraintEqualTo(currentPasswordInputView->leadingAnchor()),
             newPasswordInputView->trailingAnchor().constraintEqualTo(currentPasswordInputView->trailingAnchor()),
             newPasswordHeightConstrant,
             newPasswordConfirmationInputView->topAnchor().constraintEqualTo(newPasswordInputView->bottomAnchor(), 16),
             newPasswordConfirmationInputView->leadingAnchor().constraintEqualTo(
                 currentPasswordInputView->leadingAnchor()),
             newPasswordConfirmationInputView->trailingAnchor().constraintEqualTo(
                 currentPasswordInputView->trailingAnchor()),
             confirmPasswordRequiredHeightConstraint,
         }) {
        constraint->setActive(true);
    }
    // The new password follows the current one on the change road and the heading on the reset road.
    auto underCurrent =
        newPasswordInputView->topAnchor().constraintEqualTo(currentPasswordInputView->bottomAnchor(), 16);
    // Just one of the two top constraints is activated, since both together would pin the same
    // edge to two different places. On the reset road a heading 30 high puts the input at 88 + 30
    // + 24 = 142.
    auto underHeading = newPasswordInputView->topAnchor().constraintEqualTo(createNewPasswordLabel->bottomAnchor(), 24);
    (screenMode == PasswordScreenMode::changePassword ? underCurrent : underHeading)->setActive(true);
}

void NewPasswordViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem().setTitle(std::string());
    setStandardBackArrow(*this, platform::bindWeak(this, &NewPasswordViewController::backButtonTapped));
    // The back item exists only after setStandardBackArrow has run, so its identifier is set
    // afterwards.
    if (auto back = navigationItem().leftBarButtonItem()) back->accessibilityIdentifier = "NewPasswordBackItem";
    navigationItem().setRightBarButtonItem(rightBarButton());
    view()->setBackgroundColor(ui::Color::pattern(setBlueBackgroundGradient()));
    hideKeyboard(*this);
    setupFields();
    auto& center = platform::NotificationCenter::defaultCenter();
    keyboardObservers_ = std::make_unique<KeyboardObservers>();
    // The handlers are bound weakly, so registering for keyboard notifications does not keep the
    // screen alive.
    keyboardObservers_->tokens.push_back(center.addObserver(
        ui::KeyboardWillShowNotification, platform::bindWeak(this, &NewPasswordViewController::keyboardWillShow)));
    keyboardObservers_->tokens.push_back(center.addObserver(
        ui::KeyboardWillHideNotification, platform::bindWeak(this, &NewPasswordViewController::keyboardWillHide)));
}

// Configures the inputs for the current road and makes this screen their delegate. It needs the
// views from loadView, and a screen already owned by a shared pointer, because shared_from_this
// fails without one. That rules out calling it from the constructor.
void NewPasswordViewController::setupFields() {
    auto self = std::static_pointer_cast<NewPasswordViewController>(shared_from_this());
    using Type = CustomTextInputComponentView::TextFieldType;
    for (const auto& input : {currentPasswordInputView, newPasswordInputView, newPasswordConfirmationInputView})
        input->screenMode = screenMode;
    if (screenMode == PasswordScreenMode::changePassword) {
        currentPasswordInputView->configureWithInputType(Type::secure,
                                                         localizedString("QK_New_Password_Current_Placeholder"), self);
        newPasswordInputView->configureWithInputType(Type::secure, localizedString("QK_New_Password_Placeholder"),
                                                     self);
        newPasswordConfirmationInputView->configureWithInputType(
            Type::secure, localizedString("QK_Confirm_Password_Placeholder"), self);
        return;
    }
    // The input is hidden but stays in the form: the heading and the other two inputs take their
    // left and right edges from it, so removing it would break their layout on the reset road.
    currentPasswordInputView->setHidden(true);
    newPasswordInputView->configureWithInputType(Type::secure, localizedString("QK_New_Password_Placeholder"), self);
    newPasswordConfirmationInputView->configureWithInputType(
        Type::secure, localizedString("QK_Confirm_Password_FP_Placeholder"), self);
    createNewPasswordLabel->setHidden(false);
    // The same words in every language.
    setStyleAndText(*createNewPasswordLabel, ::Appearance::Style::corvaneTitle3, "Create a new password", 0.5,
                    ui::Color::whiteColor(), ui::TextAlignment::left);
}

void NewPasswordViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
    // Runs the check before the first edit too, so the message rows and the save button match the
    // fields whenever the screen appears.
    runPasswordCheck();
}

void NewPasswordViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCPageViewContextData,
        screenMode == PasswordScreenMode::changePassword ? siteCatalystPageName : siteCatalystForgotPasswordPgName,
        SiteCatalystTaggingHelper::ContextData{});
}

// The loading indicator is shown through static calls and is not part of this view, so it has to
// be taken down when the screen leaves.
void NewPasswordViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    hideActivityIndicator();
}

// An input without text reads as an empty string, so the checks need no separate case for it.
std::string NewPasswordViewController::textOf(const std::shared_ptr<CustomTextInputComponentView>& input) const {
    return input->text().value_or("");
}

// Returns nothing itself: the verdict comes back through the presenter to displayMessages, which
// stores it and refreshes the save button.
void NewPasswordViewController::runPasswordCheck() {
    if (interactor)
        interactor->checkNewPasswordValidity(textOf(newPasswordInputView), textOf(newPasswordConfirmationInputView),
                                             screenMode);
}

// On the change road the current password must not be empty and the last verdict must be positive;
// on the reset road both new fields must be filled as well as valid. For example, a positive
// verdict with an empty current password keeps the button disabled on the change road.
void NewPasswordViewController::checkIfCanEnableSaveButton() {
    bool enabled = screenMode == PasswordScreenMode::changePassword
                       ? !textOf(currentPasswordInputView).empty() && isNewPasswordValid
                       : !textOf(newPasswordConfirmationInputView).empty() && !textOf(newPasswordInputView).empty() &&
                             isNewPasswordValid;
    rightBarButton()->setEnabled(enabled);
}

void NewPasswordViewController::customTextInputDidChangeText(CustomTextInputComponentView& input) {
    // Editing the current password does not run the check, since that value is not one of its
    // inputs, but it can still change whether saving is possible. The button is therefore
    // refreshed after an edit in any of the fields.
    if (&input == newPasswordInputView.get() || &input == newPasswordConfirmationInputView.get()) runPasswordCheck();
    checkIfCanEnableSaveButton();
}

// The return key moves from the current password to the new one and then to the confirmation,
// where it closes the keyboard and tries to save.
bool NewPasswordViewController::customTextInputShouldReturn(CustomTextInputComponentView& input) {
    if (&input == currentPasswordInputView.get()) {
        newPasswordInputView->textField()->becomeFirstResponder();
    } else if (&input == newPasswordInputView.get()) {
        newPasswordConfirmationInputView->textField()->becomeFirstResponder();
    } else if (&input == newPasswordConfirmationInputView.get()) {
        input.textField()->resignFirstResponder();
        // The return key obeys the same condition as the button; without this test it could submit
        // passwords that the check had refused.
        if (rightBarButton()->isEnabled()) savePasswordTapped();
    }
    return true;
}

// An input calls this when its message rows need a different height. If the new password input
// asks for 120 instead of 72, the confirmation below it moves down by 48, from 264 to 312 on the
// change road. Requests from the current password input are ignored.
void NewPasswordViewController::customTextInputMinRequiredHeight(CustomTextInputComponentView& input,
                                                                 double minRequiredHeight) {
    if (&input == newPasswordInputView.get()) {
        newPasswordHeightConstrant->setConstant(minRequiredHeight);
    } else if (&input == newPasswordConfirmationInputView.get()) {
        confirmPasswordRequiredHeightConstraint->setConstant(minRequiredHeight);
    }
}

void NewPasswordViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

// Starts the save for the current road. A change goes through confirmOldPassword, which receives
// the current password along with the new pair, while a reset goes straight to
// validateAndSaveNewPassword.
void NewPasswordViewController::savePasswordTapped() {
    auto newPassword = newPasswordInputView->text();
    auto confirmation = newPasswordConfirmationInputView->text();
    // Leaves before the indicator goes up, so there is nothing to take down on this path.
    if (!newPassword || !confirmation) return;
    showActivityIndicator();
    if (screenMode == PasswordScreenMode::changePassword) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, "save password",
            SiteCatalystTaggingHelper::ContextData{{"prop12", std::string(APP_HEADER) + "/Settings/ChangePassword"},
                                                   {"prop13", "Save"},
                                                   {"eVar41", "Kestrova|Save"},
                                                   {"event62", "event62"}});
        auto current = currentPasswordInputView->text();
        // The indicator is already showing here, and no interactor call follows that could lead to
        // a display call hiding it.
        if (!current) {
            hideActivityIndicator();
            return;
        }
        if (interactor) interactor->confirmOldPassword(*current, *newPassword, *confirmation);
        return;
    }
    if (interactor) interactor->validateAndSaveNewPassword(*newPassword, *confirmation, screenMode);
}

// Finishes a saved password. The change road returns to the previous screen, while the reset road
// logs in with the user name and password kept by KestrovaManager. The recovery is not ended at
// this point when a login starts; displayHomeScreen or showLoginScreen does that once the outcome
// is known.
void NewPasswordViewController::displayPasswordUpdateSuccess() {
    hideActivityIndicator();
    if (screenMode == PasswordScreenMode::forgotPassword) {
        auto userName = KestrovaManager::userNameInForgotPasswordFlow();
        auto password = KestrovaManager::newPasswordInForgotPasswordFlow();
        // An empty value counts as a missing one. Without both values no login can be attempted,
        // so the recovery ends and the user goes to the login screen, without the password-changed
        // notice.
        if (!userName || userName->empty() || !password || password->empty()) {
            if (interactor) interactor->endPasswordRecovery();
            if (router) router->navigateToLoginScreen();
            return;
        }
        if (loginInteractor) loginInteractor->validateAuth0Login(*userName, *password);
        showActivityIndicator();
    } else {
        DLogMessageOnly("Password Changed");
        if (router) router->navigateToLoginAndSecurityScene();
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                    std::string(APP_HEADER) + "/Settings/Profile&Login/PasswordChanged",
                                                    SiteCatalystTaggingHelper::ContextData{});
    }
    // Reached on both roads. After a reset the notice can still be up when the login fails, which
    // is why displayAlertError looks for it.
    InAppNotification::show(InAppNotification::NotificationType::isPasswordChangedSuccess);
    DLogMessageOnly("Password Changed");
}

void NewPasswordViewController::showActivityIndicator() { LoadingIndicator::show(); }

void NewPasswordViewController::hideActivityIndicator() { LoadingIndicator::hide(); }

void NewPasswordViewController::displayMessages(const std::vector<CustomMessage>& newPasswordMessage,
                                                const std::vector<CustomMessage>& confirmationMessages,
                                                bool passwordValid) {
    newPasswordInputView->setCheckList(newPasswordMessage);
    newPasswordConfirmationInputView->setCheckList(confirmationMessages);
    // The verdict must be stored before the button is refreshed, because
    // checkIfCanEnableSaveButton reads the member and not the argument.
    isNewPasswordValid = passwordValid;
    checkIfCanEnableSaveButton();
}

void NewPasswordViewController::displayAlert(const std::string& title, const std::string& message,
                                             const std::string& buttonTitle) {
    hideActivityIndicator();
    showAlert(*this, title, message, buttonTitle);
}

// The alert's button does not send the form again: it runs displayLastScreen, which goes back one
// screen.
void NewPasswordViewController::displayInvalidOTPAlert() {
    hideActivityIndicator();
    auto alert = createAlert(localizedString("QK_IncorrectVC_Title"), localizedString("QK_IncorrectVC_Message"),
                             localizedString("QK_Retry"),
                             platform::bindWeak(this, &NewPasswordViewController::displayLastScreen));
    present(alert, true);
}

// What the button does depends on the road. After a reset it requests a new code through
// requestNewCode; on the change road that method returns at once and the user stays on the form.
void NewPasswordViewController::displayCannotReuseOldPasswordAlert() {
    hideActivityIndicator();
    auto alert =
        createAlert(localizedString("QK_New_Password_CannotReuseOldPassword_Title"),
                    localizedString("QK_New_Password_CannotReuseOldPassword_Message"), localizedString("QK_Ok", "Ok"),
                    platform::bindWeak(this, &NewPasswordViewController::requestNewCode));
    present(alert, true);
}

void NewPasswordViewController::requestNewCode() {
    // Only a reset asks for a new code: on the change road the user name of an earlier reset in this process
    // belongs to whoever reset it, not necessarily to the signed-in user.
    if (screenMode != PasswordScreenMode::forgotPassword) return;
    // A request needs a user name from the running reset. If it is missing or empty, nothing is
    // sent and the screen stays as it is.
    auto userName = KestrovaManager::forgotPasswordUserName();
    if (!userName || userName->empty() || !interactor) return;
    interactor->validateUserName(ForgotPasswordRequest{*userName});
}

void NewPasswordViewController::displaySilentLoginError(const std::string& message) {
    hideActivityIndicator();
    // The retry action is bound weakly, so an open alert does not keep the screen alive.
    auto alert = createGenericAlert(message, std::string(), localizedString("QK_Cancel", "Cancel"),
                                    localizedString("QK_Retry", "Try Again"),
                                    platform::bindWeak(this, &NewPasswordViewController::retryButtonPressed));
    showAlertController(*this, alert, true);
}

// Shows the indicator again, since displaySilentLoginError hid it, and repeats the silent login.
// Another failure can bring the same alert back, so the user may retry as often as needed.
void NewPasswordViewController::retryButtonPressed() {
    showActivityIndicator();
    if (interactor) interactor->updateTokensWithSilentLogin();
}

void NewPasswordViewController::displayFatalError() {
    hideActivityIndicator();
    showSomethingWentWrongError(*this);
}

// Also serves as the button action of the invalid code alert. Outside a navigation stack it does
// nothing.
void NewPasswordViewController::displayLastScreen() {
    if (auto stack = navigationController()) stack->popViewController(true);
}

void NewPasswordViewController::displayError(const platform::Error& error) {
    present(createErrorAlert(error.localizedDescription), true);
}

// The login after a reset has succeeded, so the recovery can end now. That happens before
// navigation, while the screen is still in place.
void NewPasswordViewController::displayHomeScreen() {
    hideActivityIndicator();
    if (interactor) interactor->endPasswordRecovery();
    if (router) router->navigateToHomeScreen();
}

// Handles the outcomes of the login after a reset that do not open the home screen. The second
// parameter is ignored, because this screen has no inline login error to fill.
void NewPasswordViewController::displayAlertError(const std::string& message, const std::optional<std::string>&) {
    hideActivityIndicator();
    // The password-changed notice is still up when the login after a reset ends; the login's outcome matters more.
    std::shared_ptr<ui::ViewController> host = navigationController();
    // A screen outside a navigation stack looks for the notice on itself instead.
    if (!host) host = platform::strongSelf(this);
    // Only the in-app notice is dismissed. The cast gives null when nothing is presented or when
    // it is something else, and that is left alone. Dismissing without animation clears the way
    // for the alert presented just below.
    if (std::dynamic_pointer_cast<InAppNotification>(host->presentedViewController())) host->dismiss(false);
    auto alert = createAlert(localizedString("QK_Login_Alert_Title"), message, localizedString("QK_Ok", "Ok"),
                             platform::bindWeak(this, &NewPasswordViewController::showLoginScreen));
    present(alert, true);
}

// Runs from the button of the login alert, so the recovery values last until the user has
// acknowledged the failure.
void NewPasswordViewController::showLoginScreen() {
    if (interactor) interactor->endPasswordRecovery();
    if (router) router->navigateToLoginScreen();
}

// Replaces the whole inset: the other three edges are always set to zero.
void NewPasswordViewController::setScrollInsetBottom(double bottom) {
    backgroundScrollView->setContentInset(ui::EdgeInsets{0, 0, bottom, 0});
}

// Makes the form scrollable and adds room below it, so that fields behind the keyboard can be
// reached. Scrolling is enabled even if the notification carries no readable frame; in that case
// the inset stays as it was.
void NewPasswordViewController::keyboardWillShow(const platform::Notification& notification) {
    backgroundScrollView->isScrollEnabled = true;
    auto frame = notification.userInfo.contains(ui::KeyboardFrameBeginUserInfoKey)
                     ? ui::rectFromJson(notification.userInfo[ui::KeyboardFrameBeginUserInfoKey])
                     : std::nullopt;
    // Only the frame's height matters, not its position. A keyboard 300 high gives a bottom inset
    // of 300 plus scrollInset.
    if (frame) setScrollInsetBottom(frame->height() + scrollInset);
}

// Undoes keyboardWillShow. The frame only decides whether the inset is reset, and its size is not
// used; scrolling is turned off either way.
void NewPasswordViewController::keyboardWillHide(const platform::Notification& notification) {
    auto frame = notification.userInfo.contains(ui::KeyboardFrameBeginUserInfoKey)
                     ? ui::rectFromJson(notification.userInfo[ui::KeyboardFrameBeginUserInfoKey])
                     : std::nullopt;
    // The form rests at its place again: no inset left over under where the keyboard was.
    if (frame) setScrollInsetBottom(0);
    backgroundScrollView->isScrollEnabled = false;
}
