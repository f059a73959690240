/*
 * Builds the code screen's views in code, adapts them to the flow that opened it and runs the
 * entry of the six digits. Loading creates the views, hands the flow to the interactor and then
 * fills in titles and delegates; each appearance starts again with blank fields. Typed and pasted
 * digits are written by the text delegate itself, while deletions are left to the platform and
 * followed up in the change handler. The opener must set the flow before the view loads, because
 * the layout is chosen from it once.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Core/Console.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"

#include <algorithm>
#include <utility>

namespace {
using namespace signupviews;
// Six fields and five gaps take 6 * 40 + 5 * 12 = 300 points from the left margin on. The width is
// fixed and does not follow the screen's.
constexpr double fieldWidth = 40;
constexpr double fieldHeight = 56;
constexpr double fieldSpacing = 12;
}  // namespace

ui::Color SignUpCodeVerificationViewController::highlightedColor() {
    return ui::Color::rgba(100 / 255.0, 155 / 255.0, 1.0, 1.0);
}

ui::Color SignUpCodeVerificationViewController::unHighlightedColor() { return ui::Color::white(1.0, 1.0); }

SignUpCodeVerificationViewController::SignUpCodeVerificationViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/SignUp/VerifyIdentity"),
      loginSiteCatalystPageName(std::string(APP_HEADER) + "/Login/NeedHelp") {}

// Asks the storyboard for a screen on each call and keeps no instance here, so callers must hold
// on to the result.
std::shared_ptr<SignUpCodeVerificationViewController> SignUpCodeVerificationViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_CODE_VERIFICATION_NAME)
        ->instantiate<SignUpCodeVerificationViewController>(SIGNUP_CODE_VERIFICATION_ID);
}

std::shared_ptr<SignUpCodeVerificationViewController> SignUpCodeVerificationViewController::create() {
    return platform::Factory::make<SignUpCodeVerificationViewController>();
}

void SignUpCodeVerificationViewController::setup() {
    screen::wire<SignUpCodeVerificationInteractor, SignUpCodeVerificationPresenter, SignUpCodeVerificationRouter>(
        *this);
}

// Runs at load and again before Next and resend act, so the interactor works with the current
// flow. With no flow set it leaves the interactor's data as it was. The data store is a separate
// interface, hence the cast; a null interactor simply fails it.
void SignUpCodeVerificationViewController::passFlowToInteractor() {
    if (!previousVC) return;
    if (auto store = std::dynamic_pointer_cast<SignUpCodeVerificationDataStore>(interactor))
        store->setPreviousVCData(*previousVC);
}

// The order follows the layout: the fields hang from the title, the underlines from the fields and
// the resend button from the first underline, so each must exist before the next is constrained.
void SignUpCodeVerificationViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    setView(root);

    auto header =
        addStepHeader(*root, localizedString("QK_SignUp_CodeVerification_PageCount", "7/8"), "SignUpCodeVerification");
    pageCounterLabel = header.counter;
    codeVerificationViewTitle = header.title;
    // Kept because setupUI moves the title up when the page counter is hidden.
    codeVerificationLabelTopContraint = header.titleTop;
    setStyleAndText(*codeVerificationViewTitle, ::Appearance::Style::onboardingHeader,
                    localizedString("QK_SignUp_CodeVerification_DefaultTitle", "Enter the code we sent to your phone"),
                    0, ui::Color::whiteColor());

    for (std::size_t index = 0; index < codeFields.size(); ++index) {
        auto field = ui::TextField::create();
        field->setAccessibilityIdentifier("SignUpCodeVerificationField" + std::to_string(index + 1));
        field->setTranslatesAutoresizingMaskIntoConstraints(false);
        field->setFont(appFont(DefaultFont::medium, 28));
        field->setTextColor(ui::Color::whiteColor());
        field->setTextAlignment(ui::TextAlignment::center);
        field->keyboardType = ui::KeyboardType::numberPad;
        root->addSubview(field);
        auto line = ui::View::create();
        line->setAccessibilityIdentifier("SignUpCodeVerificationLine" + std::to_string(index + 1));
        line->setTranslatesAutoresizingMaskIntoConstraints(false);
        line->setBackgroundColor(unHighlightedColor());
        root->addSubview(line);
        // Each field starts 40 + 12 = 52 points after the one before it: index 0 sits at the
        // margin, index 2 at margin + 104.
        double leading = margin + static_cast<double>(index) * (fieldWidth + fieldSpacing);
        activate({
            field->topAnchor().constraintEqualTo(codeVerificationViewTitle->bottomAnchor(), 40),
            field->leadingAnchor().constraintEqualTo(root->leadingAnchor(), leading),
            field->widthAnchor().constraintEqualToConstant(fieldWidth),
            field->heightAnchor().constraintEqualToConstant(fieldHeight),
            line->topAnchor().constraintEqualTo(field->bottomAnchor(), 2),
            line->leadingAnchor().constraintEqualTo(field->leadingAnchor()),
            line->widthAnchor().constraintEqualToConstant(fieldWidth),
            line->heightAnchor().constraintEqualToConstant(2),
        });
        codeFields[index] = field;
        codeLines[index] = line;
    }

    resendCodeButton = ui::Button::create(ui::Button::Type::custom);
    resendCodeButton->setAccessibilityIdentifier("SignUpCodeVerificationResendButton");
    resendCodeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    resendCodeButton->setTitle(localizedString("QK_SignUp_CodeVerification_Resend", "Send new code"));
    resendCodeButton->setTitleColor(ui::Color::whiteColor());
    resendCodeButton->setTitleColor(ui::Color::white(1.0, 0.4), ui::ControlState::disabled);
    resendCodeButton->titleLabel()->setFont(appFont(DefaultFont::medium, 16));
    root->addSubview(resendCodeButton);
    activate({
        resendCodeButton->topAnchor().constraintEqualTo(codeLines[0]->bottomAnchor(), 32),
        resendCodeButton->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
    });
    // The screen owns the button, so a strong reference back from the action would keep both
    // alive; the same holds for the bar items below.
    resendCodeButton->addAction(
        ui::ControlEvent::touchUpInside,
        platform::bindWeak(this, &SignUpCodeVerificationViewController::resendCodeButtonTapped));

    nextButton =
        ui::BarButtonItem::create(localizedString("QK_Next", "Next"),
                                  platform::bindWeak(this, &SignUpCodeVerificationViewController::nextButtonTapped));
    nextButton->accessibilityIdentifier = "SignUpCodeVerificationNextButton";
    navigationItem().setRightBarButtonItem(nextButton);
    // The back arrow of the steps and recovery pages around it, in place of a "Cancel" of its own.
    setStandardBackArrow(*this, platform::bindWeak(this, &SignUpCodeVerificationViewController::cancelButtonTapped));
    if (auto back = navigationItem().leftBarButtonItem())
        back->accessibilityIdentifier = "SignUpCodeVerificationBackButton";
    navigationItem().setHidesBackButton(true);
}

// setupUI dereferences the title, the fields and Next, so it can run only once loadView has made
// them.
void SignUpCodeVerificationViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    passFlowToInteractor();
    setupUI();
    hideKeyboard(*this);
}

// Replaces the default title from loadView with one that names the phone number; the sign-up
// record and the recovery flows both use it.
void SignUpCodeVerificationViewController::setTitleNumber(const std::string& number) {
    setStyleAndText(*codeVerificationViewTitle, ::Appearance::Style::onboardingHeader,
                    localizedString("QK_SignUp_CodeVerification_ScreenTitle", "", number), 0, ui::Color::whiteColor());
}

// Picks the title in two passes: first the number in the sign-up record, if there is one, then the
// recovery flow's own choice over it. With neither, the default title stays.
void SignUpCodeVerificationViewController::setupUI() {
    setBlueGradient(*view());
    const auto& record = KestrovaManager::registrationWSModel();
    if (record && record->mobileNumber) setTitleNumber(*record->mobileNumber);

    styleNextItem(*nextButton);

    auto self = std::static_pointer_cast<SignUpCodeVerificationViewController>(shared_from_this());
    for (const auto& field : codeFields) field->delegate = self;
    // The handler is stored in a field that the screen owns, so it holds the screen weakly to
    // avoid a cycle and does nothing once the screen is gone.
    std::weak_ptr<SignUpCodeVerificationViewController> weak = self;
    for (const auto& field : codeFields) {
        field->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& control) {
            auto screen = weak.lock();
            if (auto* changed = dynamic_cast<ui::TextField*>(&control); screen && changed)
                screen->codeFieldDidChange(*changed);
        });
    }

    // The recovery flows are not numbered sign-up steps: the counter goes and the title moves up
    // into its place. An unset flow matches neither value and keeps the sign-up layout.
    if (previousVC == ViewControllerType::forgotPassword || previousVC == ViewControllerType::forgotUsername) {
        codeVerificationLabelTopContraint->setConstant(titleTopWithoutCounter);
        pageCounterLabel->setHidden(true);
        // A sign-out leaves the recovery values present and empty: an empty number names no phone, so the title
        // must not end in nothing.
        std::optional<std::string> number = userMobileNumber;
        if (number && number->empty()) number.reset();
        // Forgot-password always sets the title here, with a masked number if none is known, so a
        // number from a sign-up record does not remain in it. Forgot-user-name without a number
        // keeps the title it already has.
        if (previousVC == ViewControllerType::forgotPassword) {
            setTitleNumber(number.value_or("xxx-xxx-xxxx"));
        } else if (number) {
            setTitleNumber(*number);
        } else {
            return;
        }
    }
    if (navigationController()) navigationItem().setTitle("");
}

// Focus goes first and the texts are cleared after it, so the placeholder that the first field
// receives on focus is wiped too and the field ends up really empty. That is why the backspace
// check accepts both an empty text and the placeholder.
void SignUpCodeVerificationViewController::resetCodeFields() {
    codeFields[0]->becomeFirstResponder();
    for (const auto& field : codeFields) field->setText("");
    // Starts at 1 because the first field has just taken the focus and its underline keeps the
    // highlight.
    for (std::size_t index = 1; index < codeLines.size(); ++index)
        codeLines[index]->setBackgroundColor(unHighlightedColor());
}

// Runs on each appearance, so returning from a pushed screen also begins with a blank code. It
// turns the resend control back on as well, which nextButtonTapped leaves disabled when it moves
// on.
void SignUpCodeVerificationViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
    disableBottomButton();
    resetCodeFields();
    resendCodeButton->setEnabled(true);
}

// Forgot-user-name reports no page view here. Forgot-password reports its own page name, and any
// other flow the sign-up one.
void SignUpCodeVerificationViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (previousVC == ViewControllerType::forgotUsername) return;
    auto name = previousVC == ViewControllerType::forgotPassword ? forgotPasswordPageName() : siteCatalystPageName;
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData, name,
        SiteCatalystTaggingHelper::ContextData{});
}

std::string SignUpCodeVerificationViewController::forgotPasswordPageName() const {
    return loginSiteCatalystPageName + "/ForgotPassword/VerifyIdentity";
}

// Compares addresses, not texts, since several fields can hold the same digit.
int SignUpCodeVerificationViewController::indexOf(const ui::TextField& field) const {
    for (std::size_t index = 0; index < codeFields.size(); ++index)
        if (codeFields[index].get() == &field) return static_cast<int>(index);
    return -1;
}

// Until editing has begun once, a tap on a later field is turned into focus on the first: tapping
// the fourth field refuses it and starts the first, which passes this check and sets the flag.
// From then on any field may be edited, and nothing here clears the flag again.
bool SignUpCodeVerificationViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (indexOf(field) != 0 && !initialCellTap) {
        codeFields[0]->becomeFirstResponder();
        return false;
    }
    initialCellTap = true;
    return true;
}

void SignUpCodeVerificationViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (field.text().empty()) field.setText(placeholderText);
    int index = indexOf(field);
    // Checked before the cast below, which would turn -1 into a huge index.
    if (index < 0) {
        platform::consoleLine("The control should not be here");
        return;
    }
    codeLines[static_cast<std::size_t>(index)]->setBackgroundColor(highlightedColor());
}

void SignUpCodeVerificationViewController::textFieldDidEndEditing(ui::TextField& field) {
    // The placeholder must go before the emptiness test, or a field left blank would look filled
    // and Next would stay enabled.
    if (field.text() == placeholderText) field.setText("");
    if (field.text().empty()) disableBottomButton();
    int index = indexOf(field);
    if (index < 0) {
        platform::consoleLine("The control should not be here");
        return;
    }
    codeLines[static_cast<std::size_t>(index)]->setBackgroundColor(unHighlightedColor());
}

// Decides what each edit does. A deletion arrives as an empty replacement and is left to the
// platform; digits are written here and the platform's own edit is refused. The numeric check has
// to accept an empty string, because deletions pass through it before they reach their branch.
bool SignUpCodeVerificationViewController::textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange,
                                                                             const std::string& replacement) {
    if (replacement == " ") return false;
    if (!Validator::isNumericCharacters(replacement)) return false;
    if (replacement.empty()) {
        // A backspace in a field that only looks empty is meant for the digit before it, which goes with the focus.
        backspaceInEmptyField = field.text().empty() || field.text() == placeholderText;
        // The platform now deletes the character and reports the change to codeFieldDidChange,
        // which uses up the flag set above.
        return true;
    }
    int index = indexOf(field);
    if (index < 0) return false;
    // A pasted code is spread one digit a field from this one on, as a person reads it; a run longer than a code
    // is no code and changes nothing. One typed digit is the same rule for one field.
    if (replacement.size() > codeFields.size()) return false;
    // One past the last field to fill, cut off at the sixth. Four digits pasted into index 3 give
    // min(6, 3 + 4) = 6: indexes 3 to 5 take the first three digits and the fourth is dropped.
    auto last = std::min(codeFields.size(), static_cast<std::size_t>(index) + replacement.size());
    for (auto at = static_cast<std::size_t>(index); at < last; ++at)
        codeFields[at]->setText(replacement.substr(at - static_cast<std::size_t>(index), 1));
    // One digit typed at index 0 gives last = 1, so the focus moves to the second field. After the
    // sixth field last is 6, and the cap keeps the focus on index 5.
    codeFields[std::min(last, codeFields.size() - 1)]->becomeFirstResponder();
    enableBottomButton();
    // The digits are already in the fields; accepting the edit would insert the text a second
    // time.
    return false;
}

// Moves the focus back after a deletion. The flag is read and cleared before any return, so it
// cannot carry over to a later edit. Deleting a real digit at index 2 only moves the focus to
// index 1 and keeps the digit there; a backspace in a blank index 2 clears index 1 as well. The
// first field has nothing before it.
bool SignUpCodeVerificationViewController::codeFieldDidChange(ui::TextField& codeField) {
    bool clearPrevious = std::exchange(backspaceInEmptyField, false);
    if (!codeField.text().empty()) return false;
    int index = indexOf(codeField);
    if (index <= 0) return false;
    auto& previous = codeFields[static_cast<std::size_t>(index - 1)];
    // Cleared before it takes the focus, because textFieldDidBeginEditing puts the placeholder
    // only into an empty field. The other way round, the placeholder would be wiped again.
    if (clearPrevious) previous->setText("");
    previous->becomeFirstResponder();
    return true;
}

void SignUpCodeVerificationViewController::disableBottomButton() { nextButton->setEnabled(false); }

bool SignUpCodeVerificationViewController::codeIsComplete() const {
    for (const auto& field : codeFields)
        if (field->text().empty()) return false;
    // A focused blank field holds the placeholder, which is not empty but is no digit either.
    for (const auto& field : codeFields)
        if (field->text() == placeholderText) return false;
    return true;
}

// Only ever turns Next on; an incomplete code leaves the button as it is, and turning it off is
// left to disableBottomButton.
void SignUpCodeVerificationViewController::enableBottomButton() {
    if (codeIsComplete()) nextButton->setEnabled(true);
}
