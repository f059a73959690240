/*
 * Takes a five-digit ZIP code, has it checked, and enables Next for an accepted or already
 * recorded one. Typed edits are filtered first; the resulting text reaches updateComponentUI,
 * which stores a full code in the model and hands the model to the interactor. Answers come back
 * through the display methods, which set the input's message and the state of Next. Tapping Next
 * asks the interactor through a separate call, and displayValidationSuccess then opens the
 * phone-number step. The views come from loadView and the model from viewDidLoad; later callbacks
 * use both without a null test.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"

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
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}  // namespace

std::shared_ptr<SignUpZipCodeViewController> SignUpZipCodeViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_ZIPCODE_STORYBOARD_NAME)
        ->instantiate<SignUpZipCodeViewController>(SIGNUP_ZIPCODE_STORYBOARD_ID);
}

std::shared_ptr<SignUpZipCodeViewController> SignUpZipCodeViewController::create() {
    return platform::Factory::make<SignUpZipCodeViewController>();
}

// Both members are const, so they are set here and stay fixed for the life of the screen; the
// message text is looked up once, not at each display.
SignUpZipCodeViewController::SignUpZipCodeViewController()
    : validationText(localizedString("QK_Sign_Up_ZipCode_State_Label", "Use a valid zip code")),
      siteCatalystPageName(std::string(APP_HEADER) + "/SignUp/Zipcode") {}

void SignUpZipCodeViewController::setup() {
    screen::wire<SignUpZipCodeInteractor, SignUpZipCodePresenter, SignUpZipCodeRouter>(*this);
}

// Success and failure carry the same text; only the message type tells them apart.
CustomMessage SignUpZipCodeViewController::messageSuccess() const {
    return CustomMessage(validationText, CustomMessage::MessageType::success);
}

CustomMessage SignUpZipCodeViewController::messageFail() const {
    return CustomMessage(validationText, CustomMessage::MessageType::failure);
}

// Made on first use and then kept, so that setNextEnabled acts on the very item the navigation bar
// shows. The screen owns the item, which is why the tap handler is bound weakly: a strong one
// would form a cycle.
std::shared_ptr<ui::BarButtonItem> SignUpZipCodeViewController::rightBarButton() {
    if (!rightBarButton_) {
        rightBarButton_ = makeSignUpNextItem(localizedString("QK_Next", "Next"), 0.4, "SignUpZipCodeNext",
                                             platform::bindWeak(this, &SignUpZipCodeViewController::nextButtonTapped));
    }
    return rightBarButton_;
}

void SignUpZipCodeViewController::setNextEnabled(bool enabled) { rightBarButton()->setEnabled(enabled); }

void SignUpZipCodeViewController::loadView() {
    auto layout =
        makeSignUpStepLayout(*this, localizedString("QK_Signup_ZipCode_PageCount", "5/8"), false, "SignUpZipCode");
    const auto& root = layout.content;
    const auto& title = layout.title;
    setStyleAndText(*title, ::Appearance::Style::onboardingHeader,
                    localizedString("QK_Signup_ZipCode_Title", "Where do you live?"), 0, ui::Color::whiteColor());
    zipCodeInputComp = CustomTextInputComponentView::create();
    zipCodeInputComp->setAccessibilityIdentifier("SignUpZipCodeInput");
    zipCodeInputComp->textField()->setAccessibilityIdentifier("SignUpZipCodeField");
    zipCodeInputComp->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(zipCodeInputComp);
    // The trailing constraint starts from the root, so its 32 is a positive inset like the leading
    // one. The input must already be a subview of the root when these are activated.
    signupviews::activate({
        zipCodeInputComp->topAnchor().constraintEqualTo(title->bottomAnchor(), 32),
        zipCodeInputComp->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
        root->trailingAnchor().constraintEqualTo(zipCodeInputComp->trailingAnchor(), 32),
        zipCodeInputComp->heightAnchor().constraintEqualToConstant(110),
    });
}

void SignUpZipCodeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setBlueGradient(*view());
    // Must exist before the screen appears or the user types, because getUserZipCode writes
    // through it unchecked.
    signUpZipCodeModel = SignUpZipCodeModel::create();
    setNavBar();
    setZipCodeInputComp();
    hideKeyboard(*this);
}

void SignUpZipCodeViewController::setNavBar() {
    if (navigationController()) navigationItem().setTitle("");
    navigationItem().setRightBarButtonItem(rightBarButton());
}

void SignUpZipCodeViewController::setZipCodeInputComp() {
    zipCodeInputComp->configureWithInputType(CustomTextInputComponentView::TextFieldType::general);
    zipCodeInputComp->headerLabel()->setText(localizedString("QK_SignUp_ZipCode_Placeholder"));
    zipCodeInputComp->textField()->keyboardType = ui::KeyboardType::numberPad;
    // shared_from_this needs a screen already owned by a shared_ptr, so this cannot be moved into
    // the constructor.
    zipCodeInputComp->delegate = std::static_pointer_cast<SignUpZipCodeViewController>(shared_from_this());
}

void SignUpZipCodeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    navigationItem().setHidesBackButton(true);
    if (auto stack = navigationController()) {
        stack->setNavigationBarHidden(false, false);
        makeNavigationBarClear(*stack);
        stack->navigationBar()->setTintColor(ui::Color::whiteColor());
    }
    zipCodeInputComp->textField()->becomeFirstResponder();
    const auto& record = KestrovaManager::registrationWSModel();
    // A code already in the sign-up record fills the model directly and enables Next without a new
    // check here; the check made on Next still applies. The model has to be filled too, since
    // nextButtonTapped sends the model and not the field's text.
    if (record && record->zipCode) {
        getUserZipCode(*record->zipCode);
        zipCodeInputComp->setText(*record->zipCode);
        setNextEnabled(true);
    } else {
        setNextEnabled(false);
    }
}

void SignUpZipCodeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

bool SignUpZipCodeViewController::customTextInputShouldChangeCharactersIn(CustomTextInputComponentView& input,
                                                                          ui::TextRange range,
                                                                          const std::string& replacementString) {
    // The length is worked out before the edit is applied. With "12345", replacing one digit by
    // another gives 5 - 1 + 1 = 5 and passes; pasting "456" after "123" gives 3 - 0 + 3 = 6 and is
    // refused whole, not cut to fit. The counts are cast to signed long so that the subtraction
    // cannot wrap.
    auto current = static_cast<long>(platform::text::characterCount(input.text().value_or("")));
    auto resulting = current - range.length + static_cast<long>(platform::text::characterCount(replacementString));
    if (resulting > static_cast<long>(zipCodeLength)) return false;
    return Validator::isNumericCharacters(replacementString);
}

void SignUpZipCodeViewController::customTextInputDidChangeText(CustomTextInputComponentView& input) {
    if (auto text = input.text()) updateComponentUI(*text);
}

void SignUpZipCodeViewController::getUserZipCode(const std::string& zipCode) { signUpZipCodeModel->zipCode = zipCode; }

// Reacts to the length alone. On a first entry "902" only keeps Next off, with no message; "90210"
// is stored and sent for checking, which sets labelShown; deleting back to "9021" then shows the
// failure message and turns Next off. A longer text changes nothing.
void SignUpZipCodeViewController::updateComponentUI(const std::string& zipcode) {
    auto count = platform::text::characterCount(zipcode);
    if (count == zipCodeLength) {
        // Stored first, because the interactor is given the model and not the text.
        getUserZipCode(zipcode);
        if (interactor) interactor->checkZipCodeBeforeNext(signUpZipCodeModel);
        labelShown = true;
    } else if (count < zipCodeLength) {
        if (labelShown) zipCodeInputComp->setCheckList({messageFail()});
        setNextEnabled(false);
    }
}

void SignUpZipCodeViewController::nextButtonTapped() {
    auto next = localizedString("QK_Next", "Next");
    // Sent before the check starts, so taps whose code is then refused are counted as well.
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, next,
                                                {{"prop12", siteCatalystPageName}, {"prop13", next}});
    if (interactor) interactor->checkZipCode(signUpZipCodeModel);
}

// Answer to the check made while typing: it enables Next but does not navigate, unlike
// displayValidationSuccess.
void SignUpZipCodeViewController::displayValidZip() {
    zipCodeInputComp->setCheckList({messageSuccess()});
    setNextEnabled(true);
}

void SignUpZipCodeViewController::displayValidationSuccess() {
    zipCodeInputComp->setCheckList({messageSuccess()});
    if (router) router->navigateToSignUpPhoneNumberScene();
}

// Turns Next off until displayValidZip or a recorded code on a later appearance enables it again.
void SignUpZipCodeViewController::displayZipCodeError() {
    zipCodeInputComp->setCheckList({messageFail()});
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "ZipCode Invalid",
                                                {{"prop29", "KESTROVA:U:SignUp-Zipcode-InvalidZipcode"}});
    setNextEnabled(false);
}

// A failed connection says nothing about the code, so the message and the state of Next are left
// as they were.
void SignUpZipCodeViewController::displayNoInternetError(const std::string& message) {
    present(createErrorAlert(message), true);
}
