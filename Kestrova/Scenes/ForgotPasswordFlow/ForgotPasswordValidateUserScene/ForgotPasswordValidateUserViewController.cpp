/*
 * Runs the forgot-password form: a user-name field, a Next item and a bar over the keyboard that
 * leads to the forgotten-user-name step. loadView builds the views, and viewDidLoad then attaches
 * the keyboard observers, the field's delegate and the styles, so it relies on loadView having
 * run. While the user types, the field's callbacks switch the Next item and the colours. Next
 * stores a request and hands it to the interactor; the outcome returns through one of the display
 * methods, which show an alert or ask the router for the next screen.
 */
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserViewController.h"

#include <vector>

#include "Kestrova/Scenes/Recovery/RecoveryViews.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}

struct ForgotPasswordValidateUserViewController::KeyboardObservers {
    std::vector<platform::NotificationToken> tokens;
};

// Nothing is kept here despite the name: each call asks the storyboard to instantiate the screen.
// create makes one without the storyboard.
std::shared_ptr<ForgotPasswordValidateUserViewController> ForgotPasswordValidateUserViewController::getInstance() {
    return ui::Storyboard::named(FORGOT_PASSWORD_VALIDATE_USER_STORYBOARD)
        ->instantiate<ForgotPasswordValidateUserViewController>(FORGOT_PASSWORD_VALIDATE_USER_VIEWCONTROLLER_ID);
}

std::shared_ptr<ForgotPasswordValidateUserViewController> ForgotPasswordValidateUserViewController::create() {
    return platform::Factory::make<ForgotPasswordValidateUserViewController>();
}

// This is the base page name for analytics; the overlay and the forgotten-user-name link add their
// own endings to it.
ForgotPasswordValidateUserViewController::ForgotPasswordValidateUserViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Login/NeedHelp/ForgotPassword") {}

// Defaulted after KeyboardObservers is defined, so the type is complete where the member holding
// it is destroyed.
ForgotPasswordValidateUserViewController::~ForgotPasswordValidateUserViewController() = default;

// Connects the interactor, presenter and router to this screen. The methods that use the router or
// the interactor test them first, so a tap without them navigates nowhere and sends nothing.
void ForgotPasswordValidateUserViewController::setup() {
    screen::wire<ForgotPasswordValidateUserInteractor, ForgotPasswordValidateUserPresenter,
                 ForgotPasswordValidateUserRouter>(*this);
}

// Every view member used later is created here. The other methods dereference them without a null
// test, so none may be dropped or made conditional.
void ForgotPasswordValidateUserViewController::loadView() {
    auto root = recovery::makeRootView(*this);
    auto scrolling = recovery::makeScrollingForm(*root, "ForgotPasswordScrollView");
    backgroundScrollView = scrolling.scrollView;
    contentView = scrolling.form;

    resetPasswordLabel = ui::Label::create();
    // Zero means no limit on lines, so a long translation wraps instead of being cut.
    resetPasswordLabel->setNumberOfLines(0);
    resetPasswordLabel->setAccessibilityIdentifier("ForgotPasswordHowToLabel");
    resetPasswordLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto hint = recovery::bodyText(
        localizedString("QK_Forgot_Password_Username_Hint",
                        "Enter your username and we'll text a verification code to the phone number on your account."),
        "ForgotPasswordHintLabel");
    userNameLabel = ui::Label::create(localizedString("QK_Forgot_Password_Username_Header", "Username"));
    userNameLabel->setFont(appFont(DefaultFont::medium, 13));
    userNameLabel->setTextColor(ui::Color::whiteColor());
    userNameLabel->setAccessibilityIdentifier("ForgotPasswordUserNameHeader");
    userNameLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    userNameTextField = ui::TextField::create();
    userNameTextField->setFont(appFont(DefaultFont::regular, 17));
    userNameTextField->setTextColor(ui::Color::whiteColor());
    userNameTextField->setTintColor(ui::Color::whiteColor());
    userNameTextField->keyboardType = ui::KeyboardType::asciiCapable;
    userNameTextField->setAccessibilityIdentifier("ForgotPasswordUserNameField");
    userNameTextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    setStyleAndTextForPlaceHolder(*userNameTextField, ::Appearance::Style::corvaneBody,
                                  localizedString("QK_Forgot_Password_Username_Placeholder", "Enter your username"),
                                  ui::Color::white(1.0, 0.6));
    separatorImageView = ui::ImageView::create();
    separatorImageView->setBackgroundColor(emptySeparatorColor());
    separatorImageView->setAccessibilityIdentifier("ForgotPasswordSeparator");
    separatorImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The views must be in the form before the constraints below are activated, since a constraint
    // needs its views in one hierarchy. The keyboard bar is not among them because it becomes the
    // field's accessory view.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{resetPasswordLabel, hint, userNameLabel,
                                                                             userNameTextField, separatorImageView})
        contentView->addSubview(view);

    // The keyboard bar: the way to the forgot-user-name road, always over the keyboard or the bottom edge.
    keyboardView = ui::View::create(ui::Rect(0, 0, root->bounds().width(), 50));
    keyboardView->setBackgroundColor(ui::Color::rgba(0, 8 / 255.0, 55 / 255.0, 0.92));
    keyboardView->setAccessibilityIdentifier("ForgotPasswordKeyboardBar");
    auto forgotUserName = ui::Button::create(ui::Button::Type::custom);
    forgotUserName->setFrame(keyboardView->bounds());
    ui::TextAttributes plain;
    plain.foregroundColor = ui::Color::whiteColor();
    plain.font = appFont(DefaultFont::regular, 15);
    ui::AttributedString linkTitle(localizedString("QK_Forgot_Password_Forgot_Username_Prompt", "Don't remember it? "),
                                   plain);
    // Copied from the plain style so that the two parts differ in colour alone. Both belong to one
    // button title, so a tap on either part does the same.
    ui::TextAttributes link = plain;
    link.foregroundColor = recovery::activeBlue();
    linkTitle.append(
        ui::AttributedString(localizedString("QK_Forgot_Password_Forgot_Username_Link", "Forgot username"), link));
    forgotUserName->setAttributedTitle(linkTitle);
    forgotUserName->setAccessibilityIdentifier("ForgotPasswordForgotUserNameButton");
    // Bound weakly because the screen owns the bar and the bar owns the button; a strong reference
    // back would keep all three alive.
    forgotUserName->addAction(
        ui::ControlEvent::touchUpInside,
        platform::bindWeak(this, &ForgotPasswordValidateUserViewController::forgotUserNameButtonTapped));
    keyboardView->addSubview(forgotUserName);
    userNameTextField->setInputAccessoryView(keyboardView);

    nextButton = ui::BarButtonItem::create(
        localizedString("QK_Next", "Next"),
        platform::bindWeak(this, &ForgotPasswordValidateUserViewController::nextButtonTapped));
    nextButton->accessibilityIdentifier = "ForgotPasswordNextItem";
    recovery::styleBarItemTitle(*nextButton);
    // Starts disabled because the field is empty. Typing enables it, and so does viewWillAppear
    // when the field has text.
    nextButton->setEnabled(false);
    navigationItem().setRightBarButtonItem(nextButton);

    // The chain runs from top to bottom, each view hanging from the one above. The title's
    // trailing edge is written from the container's side so that the margin is a positive 32, and
    // the hint, field and separator take their width from it. From the field's top to the
    // separator's bottom is 34 + 2 + 1 = 37.
    for (const auto& constraint : {
             resetPasswordLabel->topAnchor().constraintEqualTo(contentView->topAnchor(), 96),
             resetPasswordLabel->leadingAnchor().constraintEqualTo(contentView->leadingAnchor(), 32),
             contentView->trailingAnchor().constraintEqualTo(resetPasswordLabel->trailingAnchor(), 32),
             hint->topAnchor().constraintEqualTo(resetPasswordLabel->bottomAnchor(), 12),
             hint->leadingAnchor().constraintEqualTo(resetPasswordLabel->leadingAnchor()),
             hint->trailingAnchor().constraintEqualTo(resetPasswordLabel->trailingAnchor()),
             userNameLabel->topAnchor().constraintEqualTo(hint->bottomAnchor(), 40),
             userNameLabel->leadingAnchor().constraintEqualTo(resetPasswordLabel->leadingAnchor()),
             userNameTextField->topAnchor().constraintEqualTo(userNameLabel->bottomAnchor(), 6),
             userNameTextField->leadingAnchor().constraintEqualTo(resetPasswordLabel->leadingAnchor()),
             userNameTextField->trailingAnchor().constraintEqualTo(resetPasswordLabel->trailingAnchor()),
             userNameTextField->heightAnchor().constraintEqualToConstant(34),
             separatorImageView->topAnchor().constraintEqualTo(userNameTextField->bottomAnchor(), 2),
             separatorImageView->leadingAnchor().constraintEqualTo(userNameTextField->leadingAnchor()),
             separatorImageView->trailingAnchor().constraintEqualTo(userNameTextField->trailingAnchor()),
             separatorImageView->heightAnchor().constraintEqualToConstant(1),
         }) {
        constraint->setActive(true);
    }
}

void ForgotPasswordValidateUserViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setKeyboardNotifications();
    hideKeyboard(*this);
    setupContainerView();
    recovery::paintGradient(*view());
    setStyleAndText(*resetPasswordLabel, ::Appearance::Style::corvaneTitle3,
                    localizedString("QK_Forgot_Password_HowTo_Text", "To reset your password"), 0.5,
                    ui::Color::whiteColor());
    recovery::clearBarWithBackArrow(
        *this, "ForgotPasswordBackItem",
        platform::bindWeak(this, &ForgotPasswordValidateUserViewController::backButtonTapped));
    // Read from the navigation item after the helper call, which sets up the bar with its back
    // arrow.
    backButton = navigationItem().leftBarButtonItem();
}

// Without this assignment none of the text-field callbacks below would reach the screen.
// shared_from_this needs the screen to be owned by a shared_ptr already, so this cannot move into
// the constructor.
void ForgotPasswordValidateUserViewController::setupContainerView() {
    userNameTextField->delegate =
        std::static_pointer_cast<ForgotPasswordValidateUserViewController>(shared_from_this());
}

void ForgotPasswordValidateUserViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Taking the focus on each appearance brings up the keyboard, and the bar with it, also when
    // the user comes back from a later screen.
    userNameTextField->becomeFirstResponder();
    userNameTextField->setSecureTextEntry(false);
    // nextButtonTapped leaves the item disabled, so a user who returns with the name still in the
    // field gets it back here.
    if (userNameTextField->hasText()) nextButton->setEnabled(true);
}

// Sent on each appearance, so coming back from a later screen counts as another page view.
void ForgotPasswordValidateUserViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

void ForgotPasswordValidateUserViewController::viewWillDisappear(bool animated) {
    // The screen holds the first responder to keep its keyboard bar docked; the bar must not follow the user on.
    if (isFirstResponder()) resignFirstResponder();
    ui::ViewController::viewWillDisappear(animated);
}

void ForgotPasswordValidateUserViewController::textFieldDidBeginEditing(ui::TextField& field) {
    separatorImageView->setBackgroundColor(editingSeparatorColor());
    // An empty field keeps its placeholder and header colour, and only the separator changes. With
    // text present the placeholder is cleared, and the separator goes on from the editing colour
    // to the active one.
    if (field.hasText() && field.isFirstResponder()) {
        field.setAttributedPlaceholder(std::nullopt);
        field.setPlaceholder("");
        makeHeaderAndSeparatorBlueOnActiveTextField();
    }
}

bool ForgotPasswordValidateUserViewController::textFieldShouldChangeCharactersIn(ui::TextField& field,
                                                                                 ui::TextRange range,
                                                                                 const std::string& replacement) {
    // This is asked before the edit is applied, so the decision rests on the range and the
    // replacement. Clearing "bob" arrives as location 0, length 3 and an empty replacement: Next
    // is disabled and the deletion goes through without the validator.
    if (range.location == 0 && replacement.empty()) {
        nextButton->setEnabled(false);
        return true;
    }
    if (field.isFirstResponder()) {
        makeHeaderAndSeparatorBlueOnActiveTextField();
        nextButton->setEnabled(true);
    }
    platform::text::Range textRange{static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)};
    // The field still holds the old text, so the validator gets that text together with the range
    // and the replacement. Its answer decides whether the edit is applied.
    return Validator::validateEmail(field.text(), textRange, replacement);
}

void ForgotPasswordValidateUserViewController::textFieldDidEndEditing(ui::TextField& field) {
    // A filled field turns its header and separator white and leaves Next as it is. An empty one
    // disables Next and gives the separator its empty colour once the focus is given up.
    if (field.hasText()) {
        makeHeaderAndSeparatorWhiteOnCompletedTextField();
        return;
    }
    if (field.resignFirstResponder()) {
        nextButton->setEnabled(false);
        separatorImageView->setBackgroundColor(emptySeparatorColor());
    }
}

void ForgotPasswordValidateUserViewController::makeHeaderAndSeparatorBlueOnActiveTextField() {
    userNameLabel->setTextColor(activeColor());
    separatorImageView->setBackgroundColor(activeColor());
}

void ForgotPasswordValidateUserViewController::makeHeaderAndSeparatorWhiteOnCompletedTextField() {
    userNameLabel->setTextColor(ui::Color::whiteColor());
    separatorImageView->setBackgroundColor(ui::Color::whiteColor());
}

void ForgotPasswordValidateUserViewController::backButtonTapped() {
    if (router) router->navigateToPreviousViewController();
}

void ForgotPasswordValidateUserViewController::nextButtonTapped() {
    // Disabled before the request goes out, so a second tap does not send it again while the first
    // is under way.
    nextButton->setEnabled(false);
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Next",
        SiteCatalystTaggingHelper::ContextData{{"prop12", siteCatalystPageName}, {"prop13", "Next"}});
    // Kept in a member because displayCheckUserSuccess needs the name once the reply is in.
    // Lowercasing happens here, so "Bob" is sent and later stored as "bob".
    forgotPasswordRequestModel = ForgotPasswordRequest{platform::text::lowercased(userNameTextField->text())};
    if (interactor) interactor->validateUserName(*forgotPasswordRequestModel);
}

// Reached from the keyboard bar only. The account-not-found alert goes through
// showForgotUserNameScene, which sends a tag of its own.
void ForgotPasswordValidateUserViewController::forgotUserNameButtonTapped() {
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Forgot Username",
        SiteCatalystTaggingHelper::ContextData{{"prop12", siteCatalystPageName + "/ForgotUsername"},
                                               {"prop13", "Forgot Username"},
                                               {"evar41", "Kestrova|ForgotUsername"},
                                               {"event61", "event61"}});
    if (router) router->navigateToForgotUserNameViewController();
}

// The tokens are stored in a member so that they last as long as the screen. A second call would
// replace the whole set, not add to it.
void ForgotPasswordValidateUserViewController::setKeyboardNotifications() {
    auto& center = platform::NotificationCenter::defaultCenter();
    keyboardObservers_ = std::make_unique<KeyboardObservers>();
    keyboardObservers_->tokens.push_back(
        center.addObserver(ui::KeyboardWillShowNotification,
                           platform::bindWeak(this, &ForgotPasswordValidateUserViewController::keyboardWillShow)));
    keyboardObservers_->tokens.push_back(
        center.addObserver(ui::KeyboardWillHideNotification,
                           platform::bindWeak(this, &ForgotPasswordValidateUserViewController::keyboardWillHide)));
}

void ForgotPasswordValidateUserViewController::keyboardWillShow(const platform::Notification& notification) {
    // Only this smallest screen class is scrolled. The key is tested before the lookup below,
    // which needs it to be present.
    if (screenType() != ScreenType::iPhones_5_5s_5c_SE ||
        !notification.userInfo.contains(ui::KeyboardFrameEndUserInfoKey))
        return;
    auto frame = ui::rectFromJson(notification.userInfo[ui::KeyboardFrameEndUserInfoKey]);
    if (!frame) return;
    // Moves the form up by a share of the keyboard's height, the height divided by
    // scrollOffsetFactor, and keeps the horizontal offset.
    backgroundScrollView->setContentOffset(
        {backgroundScrollView->contentOffset().x, frame->height() / scrollOffsetFactor}, true);
}

// The same conditions as in keyboardWillShow, so a screen class that was not moved is not moved
// back. The offset returns to a fixed value; the keyboard's frame is not read.
void ForgotPasswordValidateUserViewController::keyboardWillHide(const platform::Notification& notification) {
    if (screenType() != ScreenType::iPhones_5_5s_5c_SE ||
        !notification.userInfo.contains(ui::KeyboardFrameEndUserInfoKey))
        return;
    backgroundScrollView->setContentOffset({backgroundScrollView->contentOffset().x, keyboardScrollCentOffSet}, true);
}

void ForgotPasswordValidateUserViewController::displayAccountNotFoundAlert() {
    auto title = localizedString("QK_Forgot_Password_Account_Not_Found_Title");
    // Only Yes gets a handler, which leads to the forgotten-user-name step. No comes without one.
    auto alert = createGenericAlert(
        title, localizedString("QK_Forgot_Password_Account_Not_Found_Message"), localizedString("QK_No"),
        localizedString("QK_Yes"),
        platform::bindWeak(this, &ForgotPasswordValidateUserViewController::showForgotUserNameScene));
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                siteCatalystPageName + "/Overlay/AccountNotFound",
                                                SiteCatalystTaggingHelper::ContextData{});
    // The overlay is tagged twice, as a page view and as an action named by its localized title,
    // both before it is presented.
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, title,
        SiteCatalystTaggingHelper::ContextData{{"prop29", "KESTROVA:U:ForgotPassword-AccountNotFound"}});
    present(alert, true);
}

void ForgotPasswordValidateUserViewController::showForgotUserNameScene() {
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, localizedString("QK_Yes"),
        SiteCatalystTaggingHelper::ContextData{{"prop12", siteCatalystPageName + "/Overlay/AccountNotFound"},
                                               {"prop13", "Yes"}});
    // The alert is still closing; the next screen comes on the next turn.
    platform::DispatchQueue::main().async([router = router] {
        if (router) router->navigateToForgotUserNameViewController();
    });
}

// Stores the name sent with the last Next tap, not the field's current text, which may have
// changed while the reply was on its way. It is stored before navigating, so it is in place when
// the code screen opens.
void ForgotPasswordValidateUserViewController::displayCheckUserSuccess() {
    if (!forgotPasswordRequestModel) return;
    KestrovaManager::userNameInForgotPasswordFlow() = forgotPasswordRequestModel->userName;
    if (router) router->navigateToCodeConfirmationScreen();
}

void ForgotPasswordValidateUserViewController::displayFatalError() { showSomethingWentWrongError(*this); }

void ForgotPasswordValidateUserViewController::displayLockScreen() {
    if (router) router->navigateToLockScreen();
}

// The message is the error's own localized description, passed on by the presenter.
void ForgotPasswordValidateUserViewController::displayNoInternetAlert(const std::string& message) {
    showAlertController(*this, createErrorAlert(message), true);
}
