/*
 * Builds the password form, feeds each text change to the interactor and shows what comes back.
 * loadView creates the views that the later lifecycle methods use, viewDidLoad connects the inputs
 * and the keyboard notifications, and each appearance disables Next and configures the inputs
 * again. Next hands both texts to the interactor, and the outcome returns through the presenter as
 * a display call. After a successful sign-up the screen goes to the router at once, or first
 * through a biometric alert when local authentication is available.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}  // namespace

// Instantiates the screen by storyboard name and identifier, whereas create() goes straight to the
// factory, which as a friend can reach the protected constructor.
std::shared_ptr<SignUpPasswordViewController> SignUpPasswordViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_PASSWORD_STORYBOARD_NAME)
        ->instantiate<SignUpPasswordViewController>(SIGNUP_PASSWORD_STORYBOARD_ID);
}

std::shared_ptr<SignUpPasswordViewController> SignUpPasswordViewController::create() {
    return platform::Factory::make<SignUpPasswordViewController>();
}

// The three page names are fixed for the screen's life. Each serves as a page view and as the
// prop12 value of a button tap, so a tap is tracked under the name of the page it happened on.
SignUpPasswordViewController::SignUpPasswordViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/SignUp/CreateAPassword"),
      siteCatalystTouchIdPageName(std::string(APP_HEADER) + "/SignUp/EnableTouchID"),
      siteCatalystFaceIdPageName(std::string(APP_HEADER) + "/SignUp/EnableFaceID") {}

// Connects the interactor, presenter and router to this screen. The methods below test interactor
// and router before using them, so a screen that is not wired skips those calls.
void SignUpPasswordViewController::setup() {
    screen::wire<SignUpPasswordInteractor, SignUpPasswordPresenter, SignUpPasswordRouter>(*this);
}

void SignUpPasswordViewController::loadView() {
    auto layout =
        makeSignUpStepLayout(*this, localizedString("QK_Signup_Password_PageCount", "4/8"), true, "SignUpPassword");
    backgroundScrollView = layout.scrollView;
    // Scrolling is switched on only while the keyboard is up.
    backgroundScrollView->isScrollEnabled = false;
    const auto& title = layout.title;
    setStyleAndText(*title, ::Appearance::Style::onboardingHeader,
                    localizedString("QK_Signup_Password_Title", "Create a password"), 0, ui::Color::whiteColor());
    const auto& form = layout.content;
    customPasswordTextView = CustomTextInputComponentView::create();
    customPasswordTextView->setAccessibilityIdentifier("SignUpPasswordInput");
    customPasswordTextView->textField()->setAccessibilityIdentifier("SignUpPasswordField");
    customPasswordTextView->infoButton()->setAccessibilityIdentifier("SignUpPasswordShowButton");
    customPasswordTextView->setTranslatesAutoresizingMaskIntoConstraints(false);
    form->addSubview(customPasswordTextView);
    customConfirmPasswordTextView = CustomTextInputComponentView::create();
    customConfirmPasswordTextView->setAccessibilityIdentifier("SignUpConfirmPasswordInput");
    customConfirmPasswordTextView->textField()->setAccessibilityIdentifier("SignUpConfirmPasswordField");
    customConfirmPasswordTextView->setTranslatesAutoresizingMaskIntoConstraints(false);
    form->addSubview(customConfirmPasswordTextView);
    // The tap handler is bound weakly because the screen owns the button, and a strong reference
    // back would keep both alive.
    nextButton = makeSignUpNextItem(localizedString("QK_Next", "Next"), 0.3981967, "SignUpPasswordNext",
                                    platform::bindWeak(this, &SignUpPasswordViewController::nextButtonTapped));
    navigationItem().setRightBarButtonItem(nextButton);

    // 70 is only a starting height. The constraint is kept as a member so that setupUI and
    // customTextInputMinRequiredHeight can replace it with the height the input asks for; the
    // confirmation input stays at 100.
    customPasswordTextViewConstraintHeight = customPasswordTextView->heightAnchor().constraintEqualToConstant(70);
    // The trailing constraints name the form first, so a positive 32 keeps the input inside the
    // form's edge: in a form 375 wide each input is 375 - 32 - 32 = 311 wide. The confirmation
    // input hangs from the password input's lower edge, so it moves down as the rule rows make
    // that input taller.
    signupviews::activate({
        customPasswordTextView->topAnchor().constraintEqualTo(title->bottomAnchor(), 28),
        customPasswordTextView->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        form->trailingAnchor().constraintEqualTo(customPasswordTextView->trailingAnchor(), 32),
        customPasswordTextViewConstraintHeight,
        customConfirmPasswordTextView->topAnchor().constraintEqualTo(customPasswordTextView->bottomAnchor(), 16),
        customConfirmPasswordTextView->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        form->trailingAnchor().constraintEqualTo(customConfirmPasswordTextView->trailingAnchor(), 32),
        customConfirmPasswordTextView->heightAnchor().constraintEqualToConstant(100),
    });
}

void SignUpPasswordViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto stack = navigationController()) {
        makeNavigationBarClear(*stack);
        navigationItem().setTitle("");
    }
    // shared_from_this needs a shared_ptr that already owns the screen, so this cannot move into
    // the constructor.
    auto self = std::static_pointer_cast<SignUpPasswordViewController>(shared_from_this());
    customPasswordTextView->delegate = self;
    customConfirmPasswordTextView->delegate = self;
    hideKeyboard(*this);
    setKeyboardNotifications();
}

void SignUpPasswordViewController::setKeyboardNotifications() {
    // The form moves once the keyboard is fully up, by the frame it started from.
    keyboardObservers_ =
        observeKeyboard(*this, ui::KeyboardDidShowNotification, &SignUpPasswordViewController::keyboardWillShow,
                        &SignUpPasswordViewController::keyboardWillHide);
}

void SignUpPasswordViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) {
        stack->setNavigationBarHidden(false, false);
        stack->navigationBar()->setTintColor(ui::Color::whiteColor());
    }
    // Each appearance starts with Next disabled, in step with inputs that viewWillDisappear has
    // emptied. displayMessages enables it again once the checker reports the pair as valid.
    setupUIButton();
    setupUI();
}

void SignUpPasswordViewController::setupUIButton() { enableNextButton(false); }

void SignUpPasswordViewController::enableNextButton(bool enabled) { nextButton->setEnabled(enabled); }

void SignUpPasswordViewController::setupUI() {
    auto self = std::static_pointer_cast<SignUpPasswordViewController>(shared_from_this());
    customPasswordTextView->configureWithInputType(CustomTextInputComponentView::TextFieldType::secure,
                                                   localizedString("QK_Password_Create_Password"), self);
    customConfirmPasswordTextView->configureWithInputType(CustomTextInputComponentView::TextFieldType::secure,
                                                          localizedString("QK_Password_Confirm_Password"), self);
    // Puts the cursor in the password input at once, so the user can type without tapping it
    // first.
    customPasswordTextView->textField()->becomeFirstResponder();
    setBlueGradient(*view());
    // Read after configureWithInputType, so that the height is that of the input as configured.
    customPasswordTextViewConstraintHeight->setConstant(customPasswordTextView->minRequiredHeight());
}

void SignUpPasswordViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

// Empties the rule rows along with the typed text, so that returning to the step does not show
// results for a password that is no longer there. One null test covers both inputs because
// loadView creates them together.
void SignUpPasswordViewController::viewWillDisappear(bool animated) {
    if (customPasswordTextView) {
        customPasswordTextView->textField()->clearAndSecure();
        customConfirmPasswordTextView->textField()->clearAndSecure();
        customPasswordTextView->setMessageLists({});
        customConfirmPasswordTextView->setMessageLists({});
    }
    ui::ViewController::viewWillDisappear(animated);
}

// Both inputs report here, and which one changed does not matter: an edit to either can make or
// break the match, so the pair is checked as a whole. An input without text counts as an empty
// string.
void SignUpPasswordViewController::customTextInputDidChangeText(CustomTextInputComponentView&) {
    if (interactor)
        interactor->checkNewPasswordValidity(customPasswordTextView->text().value_or(""),
                                             customConfirmPasswordTextView->text().value_or(""));
}

void SignUpPasswordViewController::displayMessages(const std::vector<CustomMessage>& newPasswordMessage,
                                                   const std::vector<CustomMessage>& confirmationMessages,
                                                   bool isPasswordValid) {
    customPasswordTextView->setCheckList(newPasswordMessage);
    customConfirmPasswordTextView->setCheckList(confirmationMessages);
    enableNextButton(isPasswordValid);
}

// The sender is recognised by address. A report from the confirmation input leaves the constraint
// alone but still leads to a scroll check, because a change in height can move an input's lower
// edge behind the keyboard.
void SignUpPasswordViewController::customTextInputMinRequiredHeight(CustomTextInputComponentView& input,
                                                                    double minRequiredHeight) {
    if (&input == customPasswordTextView.get()) customPasswordTextViewConstraintHeight->setConstant(minRequiredHeight);
    if (interactor) interactor->scrollIfNeeded(*this);
}

// Return in the password input moves on to the confirmation. Return in the confirmation acts as
// Next, but only while the button is enabled, so the keyboard cannot send a pair that the button
// would refuse.
bool SignUpPasswordViewController::customTextInputShouldReturn(CustomTextInputComponentView& input) {
    if (&input == customPasswordTextView.get()) {
        customPasswordTextView->textField()->resignFirstResponder();
        customConfirmPasswordTextView->textField()->becomeFirstResponder();
    } else if (nextButton->isEnabled()) {
        nextButtonAction();
    }
    return true;
}

void SignUpPasswordViewController::nextButtonTapped() { nextButtonAction(); }

// Shared by the Next button and the Return key. The tap is tracked before the texts are read, so
// it is counted even when no request follows, for example while an earlier one is still in flight.
void SignUpPasswordViewController::nextButtonAction() {
    auto next = localizedString("QK_Next", "Next");
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, next,
                                                {{"prop12", siteCatalystPageName}, {"prop13", next}});
    auto password = customPasswordTextView->text();
    auto confirmation = customConfirmPasswordTextView->text();
    if (password && confirmation && interactor) interactor->signUp(*password, *confirmation);
}

// Reached only once the account has been created, so both branches lead forward and neither
// returns to the form.
void SignUpPasswordViewController::displaySignUpSuccess() {
    if (LocalAuthManager::shared().localAuthAvailable()) {
        detectbiometricAlert();
    } else if (router) {
        router->navigateToSignUpZipCodeScreen();
    }
}

// Picks the alert's wording by sensor type. The alert is tracked as a page of its own, although no
// new screen is pushed for it.
void SignUpPasswordViewController::detectbiometricAlert() {
    switch (LocalAuthManager::shared().biometricType()) {
    case LocalAuthManager::BiometricType::touch:
        presentBiometricAlert(localizedString("QK_Password_Touch_Id_Alert_Title"),
                              localizedString("QK_Password_Touch_Id_Alert_Message"));
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystTouchIdPageName,
                                                    SiteCatalystTaggingHelper::ContextData{});
        break;
    case LocalAuthManager::BiometricType::face:
        presentBiometricAlert(localizedString("QK_Password_Face_Id_Alert_Title"),
                              localizedString("QK_Password_Face_Id_Alert_Message"));
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystFaceIdPageName,
                                                    SiteCatalystTaggingHelper::ContextData{});
        break;
    case LocalAuthManager::BiometricType::none:
        // Nothing to offer after all: the account exists, so the step moves on.
        if (router) router->navigateToSignUpZipCodeScreen();
        break;
    }
}

void SignUpPasswordViewController::presentBiometricAlert(const std::string& title, const std::string& message) {
    // Both button closures hold the screen strongly, so it stays alive for as long as the alert
    // keeps them.
    auto self = std::static_pointer_cast<SignUpPasswordViewController>(shared_from_this());
    present(createGenericAlert(
                title, message, localizedString("QK_Password_Notnow"), localizedString("QK_Password_Enable"),
                [self] { self->enableButtonTapped(); }, [self] { self->notnowButtonTapped(); }),
            true);
}

void SignUpPasswordViewController::enableButtonTapped() {
    // The alert passes no data to its handlers, so the sensor type is asked for again. Anything
    // but face is tracked as Touch ID, which fits because the alert is presented only for those
    // two types.
    bool face = LocalAuthManager::shared().biometricType() == LocalAuthManager::BiometricType::face;
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, localizedString("QK_Password_Enable"),
        SiteCatalystTaggingHelper::ContextData{
            {"prop12", face ? siteCatalystFaceIdPageName : siteCatalystTouchIdPageName},
            {"prop13", face ? "Enable Face ID" : "Enable Touch ID"},
            {"event230", "event230"},
            {"eVar230", face ? "FaceID" : "TouchID"}});
    biometricAlertTapped(true);
}

void SignUpPasswordViewController::notnowButtonTapped() { biometricAlertTapped(false); }

// Enabling returns early, since navigation has to wait for the system check: the interactor's
// answer arrives later in displayBiometricSuccess or displayBiometricFailure. Declining needs no
// check, so it stores the refusal and moves on at once.
void SignUpPasswordViewController::biometricAlertTapped(bool biometricEnabled) {
    if (biometricEnabled) {
        if (interactor) interactor->promptLocalAuth();
        return;
    }
    LocalAuthManager::shared().updateUserDefaults(false);
    // The alert may already have closed by the time its handler runs, so dismiss is called only
    // while something is still presented.
    if (presentedViewController()) dismiss(true);
    if (router) router->navigateToSignUpZipCodeScreen();
}

void SignUpPasswordViewController::displayBiometricSuccess() {
    if (router) router->navigateToSignUpZipCodeScreen();
}

// Takes the same route as success. The difference lies in the interactor, which stores the
// biometric setting as true only after a successful check.
void SignUpPasswordViewController::displayBiometricFailure() {
    if (router) router->navigateToSignUpZipCodeScreen();
}

// Leaves the user on this step. The interactor clears its in-flight mark before reporting an
// error, so a later tap on Next can send a new request.
void SignUpPasswordViewController::displayError(const std::string& message) {
    present(createErrorAlert(message), true);
}

void SignUpPasswordViewController::keyboardWillShow(const platform::Notification& notification) {
    // A notification without a readable frame is ignored, which leaves the scrolling and the
    // stored height as they were.
    if (!notification.userInfo.contains(ui::KeyboardFrameBeginUserInfoKey)) return;
    auto frame = ui::rectFromJson(notification.userInfo[ui::KeyboardFrameBeginUserInfoKey]);
    if (!frame) return;
    backgroundScrollView->isScrollEnabled = true;
    if (!interactor) return;
    // The height has to be stored first, because scrollIfNeeded computes both the inset and the
    // offset from it.
    interactor->set(frame->height());
    interactor->scrollIfNeeded(*this);
}

// The zero height goes in before the inset is computed again, so the room reserved for the
// keyboard is taken back. Scrolling is switched off last, and that happens even without an
// interactor.
void SignUpPasswordViewController::keyboardWillHide(const platform::Notification&) {
    if (interactor) {
        interactor->set(0);
        interactor->scrollIfNeeded(*this);
    }
    backgroundScrollView->isScrollEnabled = false;
}
