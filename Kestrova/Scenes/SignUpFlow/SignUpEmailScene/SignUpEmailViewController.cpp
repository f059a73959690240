/*
 * Builds the e-mail screen in code and runs the loop between its input and the interactor. Each
 * text change goes to the interactor, and the presenter answers with displayCustomMessage, which
 * sets both the message row and the Next button. Next, or the Return key while Next is enabled,
 * shows the loading overlay and starts the availability check; displayPasswordScene and
 * displayError take its outcome. loadView has to create the views before viewDidLoad fills them
 * with text and styles. The interactor and router are checked for null before use.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}  // namespace

std::shared_ptr<SignUpEmailViewController> SignUpEmailViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_EMAIL_STORYBOARD_ID)
        ->instantiate<SignUpEmailViewController>(SIGNUP_EMAIL_VC_ID);
}

std::shared_ptr<SignUpEmailViewController> SignUpEmailViewController::create() {
    return platform::Factory::make<SignUpEmailViewController>();
}

SignUpEmailViewController::SignUpEmailViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/SignUp/Email") {}

void SignUpEmailViewController::loadView() {
    auto layout = makeSignUpStepLayout(*this, "", false, "SignUpEmail");
    const auto& root = layout.content;
    pageCountLabel = layout.pageCount;
    infomationLabel = layout.title;
    emailTextInput = CustomTextInputComponentView::create();
    emailTextInput->setAccessibilityIdentifier("SignUpEmailInput");
    emailTextInput->textField()->setAccessibilityIdentifier("SignUpEmailField");
    emailTextInput->textField()->keyboardType = ui::KeyboardType::emailAddress;
    emailTextInput->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(emailTextInput);
    // The controller owns this button, so the action is bound weakly to keep the two from holding
    // each other alive.
    nextButton = makeSignUpNextItem(localizedString("QK_Next", "Next"), 0.3981967, "SignUpEmailNext",
                                    platform::bindWeak(this, &SignUpEmailViewController::nextButtonTapped));
    navigationItem().setRightBarButtonItem(nextButton);
    signupviews::activate({
        emailTextInput->topAnchor().constraintEqualTo(infomationLabel->bottomAnchor(), 32),
        emailTextInput->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
        root->trailingAnchor().constraintEqualTo(emailTextInput->trailingAnchor(), 32),
        emailTextInput->heightAnchor().constraintEqualToConstant(130),
    });
}

void SignUpEmailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setBlueGradient(*view());
    emailTextInput->configureWithInputType(CustomTextInputComponentView::TextFieldType::general);
    emailTextInput->setMessageLists(
        {CustomMessage(localizedString("QK_Sign_Up_Email_Message", "Use a Gmail, Hotmail or Outlook email address"),
                       CustomMessage::MessageType::requirement)});
    emailTextInput->headerLabel()->setText(localizedString("QK_Sign_Up_Email_Header_Label", "Email Address"));
    // shared_from_this needs a shared owner already in place, so this can't move to the
    // constructor.
    emailTextInput->delegate = std::static_pointer_cast<SignUpEmailViewController>(shared_from_this());
    nextButton->setEnabled(false);
    setStyleAndText(
        *infomationLabel, ::Appearance::Style::onboardingHeader,
        localizedString("QK_Signup_Email_InfoLabel", "We\u2019ll use email to compile your digital footprint"), 0,
        ui::Color::whiteColor());
    setStyleAndText(*pageCountLabel, ::Appearance::Style::onboardingPage,
                    localizedString("QK_Signup_Email_PageCount", "3/8"), 0, ui::Color::white(1.0, 0.7));
    hideKeyboard(*this);
}

void SignUpEmailViewController::setup() {
    screen::wire<SignUpEmailInteractor, SignUpEmailPresenter, SignUpEmailRouter>(*this);
}

void SignUpEmailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    emailTextInput->textField()->becomeFirstResponder();
    // The bar belongs to the whole stack and other screens may have changed it, so it is set up on
    // each appearance and not once in viewDidLoad.
    if (auto stack = navigationController()) {
        stack->setNavigationBarHidden(false, false);
        makeNavigationBarClear(*stack);
        stack->navigationBar()->setTintColor(ui::Color::whiteColor());
    }
    const auto& record = KestrovaManager::registrationWSModel();
    // On a return to this step the stored address, in the lower case the interactor gave it, is
    // filled in again and validated here, so the row and Next match it without a keystroke.
    if (record && record->email) {
        emailTextInput->setText(*record->email);
        if (interactor) interactor->validateEmail(*record->email);
    }
}

void SignUpEmailViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

void SignUpEmailViewController::viewDidDisappear(bool animated) {
    // displayPasswordScene leaves the overlay up, so it stays during the push and is taken down
    // here once this screen has gone.
    LoadingIndicator::hide();
    ui::ViewController::viewDidDisappear(animated);
}

bool SignUpEmailViewController::customTextInputShouldChangeCharactersIn(CustomTextInputComponentView& input,
                                                                        ui::TextRange range,
                                                                        const std::string& replacementString) {
    // One space or tab refuses the whole replacement, so a pasted address with a trailing space is
    // not taken at all.
    for (char character : replacementString)
        if (character == ' ' || character == '\t') return false;
    auto text = input.text().value_or("");
    if (text.empty()) return true;
    // The length after the edit counts characters, not bytes, and takes off the replaced range:
    // 250 present, 3 selected and 7 pasted give 254, which fits; 8 pasted give 255 and are
    // refused.
    auto resulting = static_cast<long>(platform::text::characterCount(text)) +
                     static_cast<long>(platform::text::characterCount(replacementString)) - range.length;
    return resulting <= static_cast<long>(maximumAddressLength);
}

void SignUpEmailViewController::customTextInputDidChangeText(CustomTextInputComponentView& input) {
    if (interactor) interactor->validateEmail(input.text().value_or(""));
}

void SignUpEmailViewController::displayCustomMessage(const CustomMessage& message) {
    emailTextInput->setCheckList({message});
    // Only the success status enables Next, so a broken or still-to-meet row turns it off again.
    nextButton->setEnabled(message.errorStatus() == CustomMessage::MessageType::success);
}

void SignUpEmailViewController::nextButtonTapped() {
    auto text = emailTextInput->text();
    if (!text || text->empty()) return;
    auto next = localizedString("QK_Next", "Next");
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, next,
                                                {{"prop12", siteCatalystPageName}, {"prop13", next}});
    // Shown before the check starts, so that even an error delivered during the call finds the
    // overlay to hide.
    LoadingIndicator::show();
    if (interactor) interactor->checkEmailAvailability(*text);
}

bool SignUpEmailViewController::customTextInputShouldReturn(CustomTextInputComponentView&) {
    // nextButtonTapped itself refuses only empty text, so this test keeps Return from sending an
    // address that has not passed validation.
    if (nextButton->isEnabled()) nextButtonTapped();
    return true;
}

void SignUpEmailViewController::displayPasswordScene() {
    if (router) router->navigateToSignUpPasswordScene();
}

void SignUpEmailViewController::displayError(const std::string& title, const std::string& errorMessage) {
    // Hidden first so that the alert isn't left under the overlay; the screen stays for another
    // try.
    LoadingIndicator::hide();
    showAlert(*this, title, errorMessage);
}
