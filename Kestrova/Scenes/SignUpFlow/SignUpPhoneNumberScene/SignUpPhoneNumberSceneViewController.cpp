/*
 * Runs the phone-number step of both flows on one layout. The view is built in code and then
 * dressed for the flow that previousVC names, so previousVC has to be set before the view loads.
 * An edit is checked for length and content before it reaches the field, then the text is laid out
 * again and Next follows its length. Next hands the text to the interactor, whose answer returns
 * through the presenter to one of the display methods; these show an alert or ask the router for
 * another screen.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BackIndicator.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
using Method = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
using namespace signupviews;
// A full number as it is laid out: ten digits and two hyphens, 3 + 1 + 3 + 1 + 4 = 12.
constexpr std::size_t completeLength = 12;

// Colours the caption and underline during editing; emptyColor serves an empty field at rest, and
// white a filled one.
ui::Color activeColor() { return ui::Color::rgba(100 / 255.0, 155 / 255.0, 1.0, 1.0); }
ui::Color emptyColor() { return ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0, 1.0); }
}  // namespace

SignUpPhoneNumberSceneViewController::SignUpPhoneNumberSceneViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/SignUp/PhoneNumber"),
      loginSiteCatalystPageName(std::string(APP_HEADER) + "/Login/NeedHelp") {}

std::shared_ptr<SignUpPhoneNumberSceneViewController> SignUpPhoneNumberSceneViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_PHONENUMBER_STORYBOARD_ID)
        ->instantiate<SignUpPhoneNumberSceneViewController>(SIGNUP_PHONENUMBER_VC_ID);
}

std::shared_ptr<SignUpPhoneNumberSceneViewController> SignUpPhoneNumberSceneViewController::create() {
    return platform::Factory::make<SignUpPhoneNumberSceneViewController>();
}

void SignUpPhoneNumberSceneViewController::setup() {
    screen::wire<SignUpPhoneNumberSceneInteractor, SignUpPhoneNumberScenePresenter, SignUpPhoneNumberSceneRouter>(
        *this);
}

// Builds the view tree in code. The header comes first because the caption's top constraint hangs
// from the title's bottom, and the views are added to the root before the constraints that tie
// them together are activated.
void SignUpPhoneNumberSceneViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    setView(root);

    auto header = addStepHeader(*root, localizedString("QK_SignUp_PhoneNumber_PageCount", "6/8"), "SignUpPhoneNumber");
    screenNumberLabel = header.counter;
    screenTitleLabel = header.title;
    screenTitleLabelTopConstraint = header.titleTop;

    phoneNumberLabel = ui::Label::create();
    phoneNumberLabel->setAccessibilityIdentifier("SignUpPhoneNumberCaption");
    phoneNumberLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    setStyleAndText(*phoneNumberLabel, ::Appearance::Style::corvaneFootnote,
                    localizedString("QK_PhoneNumber", "Phone Number"), 0, activeColor());
    root->addSubview(phoneNumberLabel);

    phoneNumberTextField = ui::TextField::create();
    phoneNumberTextField->setAccessibilityIdentifier("SignUpPhoneNumberField");
    phoneNumberTextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    phoneNumberTextField->setFont(appFont(DefaultFont::regular, 20));
    phoneNumberTextField->setTextColor(ui::Color::whiteColor());
    phoneNumberTextField->keyboardType = ui::KeyboardType::numberPad;
    root->addSubview(phoneNumberTextField);
    // The screen owns the field and the field holds this action, so a strong binding would make
    // the two keep each other alive.
    phoneNumberTextField->addAction(
        ui::ControlEvent::editingChanged,
        platform::bindWeak(this, &SignUpPhoneNumberSceneViewController::phoneNumberTextFieldDidChange));

    phoneNumberBottomLine = ui::View::create();
    phoneNumberBottomLine->setAccessibilityIdentifier("SignUpPhoneNumberUnderline");
    phoneNumberBottomLine->setTranslatesAutoresizingMaskIntoConstraints(false);
    phoneNumberBottomLine->setBackgroundColor(emptyColor());
    root->addSubview(phoneNumberBottomLine);

    // Trailing edges are written from the root's side so that the margin stays positive: root
    // trailing = field trailing + margin.
    activate({
        phoneNumberLabel->topAnchor().constraintEqualTo(screenTitleLabel->bottomAnchor(), 40),
        phoneNumberLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
        phoneNumberTextField->topAnchor().constraintEqualTo(phoneNumberLabel->bottomAnchor(), 6),
        phoneNumberTextField->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
        root->trailingAnchor().constraintEqualTo(phoneNumberTextField->trailingAnchor(), margin),
        phoneNumberTextField->heightAnchor().constraintEqualToConstant(36),
        phoneNumberBottomLine->topAnchor().constraintEqualTo(phoneNumberTextField->bottomAnchor(), 4),
        phoneNumberBottomLine->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
        root->trailingAnchor().constraintEqualTo(phoneNumberBottomLine->trailingAnchor(), margin),
        phoneNumberBottomLine->heightAnchor().constraintEqualToConstant(1),
    });

    nextButton =
        ui::BarButtonItem::create(localizedString("QK_Next", "Next"),
                                  platform::bindWeak(this, &SignUpPhoneNumberSceneViewController::nextButtonTapped));
    nextButton->accessibilityIdentifier = "SignUpPhoneNumberNextButton";
    navigationItem().setRightBarButtonItem(nextButton);
    // The step's own back control looks like the back button of the earlier steps: the chevron alone.
    auto back = ui::makeBackButton("");
    back->setAccessibilityIdentifier("SignUpPhoneNumberBackButton");
    back->addAction(ui::ControlEvent::touchUpInside,
                    platform::bindWeak(this, &SignUpPhoneNumberSceneViewController::backButtonTapped));
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(back));
    navigationItem().setHidesBackButton(true);
}

void SignUpPhoneNumberSceneViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Set before the field becomes first responder in viewWillAppear, so that the editing
    // callbacks reach this screen. shared_from_this needs the screen to be owned by a shared_ptr
    // already.
    phoneNumberTextField->delegate = std::static_pointer_cast<SignUpPhoneNumberSceneViewController>(shared_from_this());
    setupUI();
    hideKeyboard(*this);
}

void SignUpPhoneNumberSceneViewController::setupUI() {
    // The forgot-user-name flow is not one of the numbered sign-up steps, so its counter is hidden
    // and the title's top distance changes to the one meant for a header without a counter.
    if (isForgotUserNameFlow()) {
        screenNumberLabel->setHidden(true);
        screenTitleLabelTopConstraint->setConstant(titleTopWithoutCounter);
        setStyleAndText(*screenTitleLabel, ::Appearance::Style::onboardingHeader,
                        localizedString("QK_Forgot_UserName_PhoneNumber_ScreenTitle",
                                        "Enter your phone number and we'll send you a code"),
                        0, ui::Color::whiteColor());
    } else {
        setStyleAndText(
            *screenTitleLabel, ::Appearance::Style::onboardingHeader,
            localizedString("QK_SignUp_PhoneNumber_ScreenTitle", "We'll send you a code to verify your phone"), 0,
            ui::Color::whiteColor());
    }
    setBlueGradient(*view());
    if (navigationController()) navigationItem().setTitle("");
    styleNextItem(*nextButton);
    // The caption stays hidden while the placeholder shows the same words;
    // textFieldDidBeginEditing swaps the two.
    phoneNumberLabel->setHidden(true);
    setStyleAndTextForPlaceHolder(*phoneNumberTextField, ::Appearance::Style::corvaneBody,
                                  localizedString("QK_PhoneNumber", "Phone Number"), emptyColor());
}

// Runs on each appearance, also on a return from a screen pushed above. A number in the record
// goes into the field as it stands and enables Next without a length check; without one, Next is
// disabled.
void SignUpPhoneNumberSceneViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
    phoneNumberTextField->becomeFirstResponder();
    phoneNumberTextField->setSecureTextEntry(false);
    const auto& record = KestrovaManager::registrationWSModel();
    if (record && record->mobileNumber) {
        phoneNumberTextField->setText(*record->mobileNumber);
        enableBottomButton();
    } else {
        disableBottomButton();
    }
}

// The sign-up page view is reported on each appearance; the forgot-user-name flow reports none
// here.
void SignUpPhoneNumberSceneViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (isForgotUserNameFlow()) return;
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

// Decides on an edit before it is applied, from the length it would leave: current - replaced +
// inserted. With 555-123-4567 in the field, one more digit gives 12 - 0 + 1 = 13 and is refused,
// while one digit typed over three selected characters gives 12 - 3 + 1 = 10 and goes on to the
// validator.
bool SignUpPhoneNumberSceneViewController::textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                                                             const std::string& replacement) {
    // The sum is signed because subtracting from an unsigned size could wrap. Lengths are counted
    // in UTF-16 units, not in the bytes of the string, which differ outside ASCII.
    auto current = static_cast<long>(platform::text::utf16Length(field.text()));
    auto resulting = current - range.length + static_cast<long>(platform::text::utf16Length(replacement));
    if (resulting > static_cast<long>(completeLength)) return false;
    platform::text::Range textRange{static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)};
    return Validator::validatePhoneNumber(field.text(), textRange, replacement);
}

void SignUpPhoneNumberSceneViewController::phoneNumberTextFieldDidChange() {
    formatPhoneNumberAndUpdateNextButtonState();
}

// Lays out the whole text after a change and then reads the field back, so the length includes the
// hyphens: 555-123-456 has 11 units and leaves Next disabled, 555-123-4567 has 12 and enables it.
void SignUpPhoneNumberSceneViewController::formatPhoneNumberAndUpdateNextButtonState() {
    phoneNumberTextField->setText(Utils::formattedNumber(phoneNumberTextField->text()));
    if (platform::text::utf16Length(phoneNumberTextField->text()) >= completeLength) {
        enableBottomButton();
    } else {
        disableBottomButton();
    }
}

void SignUpPhoneNumberSceneViewController::enableBottomButton() { nextButton->setEnabled(true); }

void SignUpPhoneNumberSceneViewController::disableBottomButton() { nextButton->setEnabled(false); }

// The caption takes over from the placeholder, which is cleared in both its styled and its plain
// form.
void SignUpPhoneNumberSceneViewController::textFieldDidBeginEditing(ui::TextField&) {
    phoneNumberLabel->setHidden(false);
    signupviews::recolour(*phoneNumberLabel, activeColor());
    phoneNumberBottomLine->setBackgroundColor(activeColor());
    phoneNumberTextField->setAttributedPlaceholder(std::nullopt);
    phoneNumberTextField->setPlaceholder("");
}

// An empty field returns to the look setupUI gave it, placeholder included; a filled one keeps its
// caption, which turns white together with the underline.
void SignUpPhoneNumberSceneViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (field.text().empty()) {
        phoneNumberLabel->setHidden(true);
        phoneNumberBottomLine->setBackgroundColor(emptyColor());
        setStyleAndTextForPlaceHolder(field, ::Appearance::Style::corvaneBody,
                                      localizedString("QK_PhoneNumber", "Phone Number"), emptyColor());
    } else {
        phoneNumberLabel->setHidden(false);
        signupviews::recolour(*phoneNumberLabel, ui::Color::whiteColor());
        phoneNumberBottomLine->setBackgroundColor(ui::Color::whiteColor());
    }
}

void SignUpPhoneNumberSceneViewController::nextButtonTapped() {
    const auto& number = phoneNumberTextField->text();
    if (number.empty()) return;
    if (isForgotUserNameFlow()) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Method::trackSCActionContextData, "Next",
            {{"prop12", loginSiteCatalystPageName + "/ForgotUsername"}, {"prop13", "Next"}});
        if (interactor) interactor->forgotUserName(number);
    } else {
        auto next = localizedString("QK_Next", "Next");
        SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, next,
                                                    {{"prop12", siteCatalystPageName}, {"prop13", next}});
        if (interactor) interactor->enrollPhoneNumber(number);
    }
    // Keeps a second tap from repeating the request while the first is pending; displayError
    // enables Next again, and viewWillAppear sets it anew on a return.
    disableBottomButton();
}

void SignUpPhoneNumberSceneViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

void SignUpPhoneNumberSceneViewController::displayError(const std::string& message, const std::string& title) {
    LoadingIndicator::hide();
    // createAlert takes the title first, the reverse of this method's own parameter order.
    auto alert = createAlert(title, message);
    if (isForgotUserNameFlow()) {
        SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "Account Not Found",
                                                    {{"prop29", "KESTROVA:U:ForgotUserName-AccountNotFound"}});
    }
    present(alert, true);
    // After a failure the same number can be sent again without editing it.
    enableBottomButton();
}

void SignUpPhoneNumberSceneViewController::displaySignUpSuccess() {
    LoadingIndicator::hide();
    if (router) router->navigateToVerificationCodeScreen();
}

void SignUpPhoneNumberSceneViewController::displayForgotUserNameSuccess(const std::string& phoneNumber) {
    // Stored before navigating, because the router copies it from this screen to the code screen.
    userMobileNumber = phoneNumber;
    if (router) router->navigateToVerificationCodeScreen();
}

void SignUpPhoneNumberSceneViewController::displayForgotUserNameLockScene() {
    if (router) router->navigateToForgotUserNameLockScene();
}
