/*
 * Builds the user-name form, rates the name on each text change and hands the accepted name on for
 * checking. Each edit stores the failed rules and passes them to the interactor; messages, the
 * state of Next and errors come back through the display methods. Next and the Return key meet in
 * acceptButtonTapped. The keyboard handler and the text callback both scroll the form, using the
 * shared keyboardHeight. The layout must exist before viewDidLoad fills it, and the interactor and
 * router must be set for checks and navigation to happen.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/ComplexityChecker/UserNameComplexityChecker.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/TapGestureRecognizerExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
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

// Where the screen keeps the lower edge of its scroll target above the keyboard.
constexpr double scrollMargin = 36.0;

// The UTF-16 range of the first occurrence of `piece` in `text`; length 0 when it is not there.
ui::TextRange rangeOf(const std::string& text, const std::string& piece) {
    // An empty piece would be found at offset 0, so it is treated as missing. The search counts
    // bytes while label ranges count UTF-16 units: in the UTF-8 text "É a" the piece "a" is at
    // byte 3 but at UTF-16 location 2.
    auto found = piece.empty() ? std::string::npos : text.find(piece);
    if (found == std::string::npos) return {0, 0};
    auto range = platform::text::utf16Range(text, {found, piece.size()});
    if (!range) return {0, 0};
    return {static_cast<int>(range->location), static_cast<int>(range->length)};
}
}  // namespace

ui::Color SignUpUserNameViewController::linkBlue() {
    return ui::Color::rgba(22 / 255.0, 155 / 255.0, 254 / 255.0, 1.0);
}
ui::Color SignUpUserNameViewController::placeholderGrey() {
    return ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0, 1.0);
}

std::shared_ptr<SignUpUserNameViewController> SignUpUserNameViewController::getInstance() {
    return ui::Storyboard::named("SignUpUserName")->instantiate<SignUpUserNameViewController>("SignUpUserNameVCID");
}

std::shared_ptr<SignUpUserNameViewController> SignUpUserNameViewController::create() {
    return platform::Factory::make<SignUpUserNameViewController>();
}

SignUpUserNameViewController::SignUpUserNameViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/SignUp/Username") {}

void SignUpUserNameViewController::setup() {
    screen::wire<SignUpUserNameInteractor, SignUpUserNamePresenter, SignUpUserNameRouter>(*this);
}

// Makes the item on first use and then returns the same one, so setNextEnabled and the navigation
// item share it. The callback is bound weakly because the screen owns the item; a strong binding
// would make each keep the other alive.
std::shared_ptr<ui::BarButtonItem> SignUpUserNameViewController::rightBarButton() {
    if (!rightBarButton_) {
        rightBarButton_ =
            makeSignUpNextItem(localizedString("QK_Accept"), 0.4, "SignUpUserNameNext",
                               platform::bindWeak(this, &SignUpUserNameViewController::acceptButtonTapped));
    }
    return rightBarButton_;
}

void SignUpUserNameViewController::setNextEnabled(bool enabled) { rightBarButton()->setEnabled(enabled); }

void SignUpUserNameViewController::loadView() {
    auto layout =
        makeSignUpStepLayout(*this, localizedString("QK_Signup_UserName_PageCount", "2/8"), true, "SignUpUserName");
    backgroundScrollView = layout.scrollView;
    titleLabel = layout.title;
    const auto& form = layout.content;
    customUserNameTextView = CustomTextInputComponentView::create();
    customUserNameTextView->setAccessibilityIdentifier("SignUpUserNameInput");
    customUserNameTextView->textField()->setAccessibilityIdentifier("SignUpUserNameField");
    customUserNameTextView->separatorImageView()->setAccessibilityIdentifier("SignUpUserNameLine");
    customUserNameTextView->textField()->keyboardType = ui::KeyboardType::asciiCapable;
    customUserNameTextView->setTranslatesAutoresizingMaskIntoConstraints(false);
    form->addSubview(customUserNameTextView);
    termsAndConditionsLabel = ui::Label::create();
    termsAndConditionsLabel->setNumberOfLines(0);
    termsAndConditionsLabel->setAccessibilityIdentifier("SignUpUserNameAgreement");
    termsAndConditionsLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    form->addSubview(termsAndConditionsLabel);

    // Both views are already inside the form here, since a constraint can only be activated
    // between views with a common ancestor. The trailing constraints start from the form so that
    // the inset stays positive: a form 375 points wide gives an input 375 - 64 = 311 wide. The
    // label starts 32 + 150 + 12 = 194 points below the heading.
    signupviews::activate({
        customUserNameTextView->topAnchor().constraintEqualTo(titleLabel->bottomAnchor(), 32),
        customUserNameTextView->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        form->trailingAnchor().constraintEqualTo(customUserNameTextView->trailingAnchor(), 32),
        customUserNameTextView->heightAnchor().constraintEqualToConstant(150),
        termsAndConditionsLabel->topAnchor().constraintEqualTo(customUserNameTextView->bottomAnchor(), 12),
        termsAndConditionsLabel->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        form->trailingAnchor().constraintEqualTo(termsAndConditionsLabel->trailingAnchor(), 32),
    });
}

void SignUpUserNameViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // shared_from_this works only once a shared_ptr owns the screen, so the delegate is set here
    // and could not be set in the constructor.
    auto self = std::static_pointer_cast<SignUpUserNameViewController>(shared_from_this());
    customUserNameTextView->delegate = self;
    customUserNameTextView->infoButton()->setHidden(true);
    customUserNameTextView->setMessageLists(
        {CustomMessage(localizedString("QK_Signup_Hint_UserNameLength"), CustomMessage::MessageType::requirement),
         CustomMessage(localizedString("QK_Signup_Hint_UserNameBeginsWithLetter"),
                       CustomMessage::MessageType::requirement)});
    // The first name is read once, here; a name set after loading does not change the heading.
    setStyleAndText(*titleLabel, ::Appearance::Style::onboardingHeader,
                    localizedString("QK_Signup_Create_UserName", "Hi %@", firstName), 0.5, ui::Color::whiteColor());
    setupUI();
    termsAndConditionsLabel->setUserInteractionEnabled(true);
    setBlueGradient(*view());
    addTapGestureForTopButton();
    setKeyboardNotifications();
    hideKeyboard(*this);
}

void SignUpUserNameViewController::setupUI() {
    customUserNameTextView->headerLabel()->setText(localizedString("QK_Current_Username_Placeholder"));
    navigationItem().setRightBarButtonItem(rightBarButton());
}

void SignUpUserNameViewController::addTapGestureForTopButton() {
    termsAndConditionsLabel->addGestureRecognizer(
        ui::TapGestureRecognizer::create(platform::bindWeak(this, &SignUpUserNameViewController::handleTapGesture)));
}

void SignUpUserNameViewController::setKeyboardNotifications() {
    keyboardObservers_ =
        observeKeyboard(*this, ui::KeyboardWillShowNotification, &SignUpUserNameViewController::keyboardWillShow,
                        &SignUpUserNameViewController::keyboardWillHide);
}

void SignUpUserNameViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar is shared by the whole stack, so its look is set again on each appearance; this also
    // replaces the tint left by the terms route.
    if (auto stack = navigationController()) {
        stack->setNavigationBarHidden(false, false);
        makeNavigationBarClear(*stack);
        stack->navigationBar()->setTintColor(ui::Color::whiteColor());
    }
    setAttributesForTAndCButton();
    customUserNameTextView->textField()->becomeFirstResponder();
}

// Joins four localized pieces into one agreement text: lead-in, terms title, joining word, privacy
// title. The blue only marks the links. handleTapGesture finds them again by the text of the same
// two title keys, so a key changed here must change there too.
void SignUpUserNameViewController::setAttributesForTAndCButton() {
    auto& appearance = ::Appearance::shared();
    auto piece = [&](const std::string& key, const std::string& comment, const ui::Color& color) {
        return appearance.styleText(localizedString(key, comment), appearance.styleDefinitionFromStyle(
                                                                       ::Appearance::Style::corvaneFootnote, 0, color));
    };
    ui::AttributedString text =
        piece("QK_UserName_Legal_Message_Portion1", "Agreement message", ui::Color::whiteColor());
    text.append(piece("QK_TermsAndConditions_Title", "T&C message", linkBlue()));
    text.append(piece("QK_UserName_And_Message", "And message", ui::Color::whiteColor()));
    text.append(piece("QK_Setting_Other_Section_PrivacyPolicy_Item", "Privacy Policy message", linkBlue()));
    termsAndConditionsLabel->setAttributedText(text);
}

void SignUpUserNameViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
    auto& record = KestrovaManager::registrationWSModel();
    // Taken by reference so that the reset below reaches the shared record. With a recorded name
    // Next is switched on again, because acceptButtonTapped leaves it off.
    if (record && record->userName) {
        // The recorded name goes back into the field and out of the record: a changed name must pass again.
        customUserNameTextView->setText(*record->userName);
        record->userName.reset();
        setNextEnabled(true);
    }
}

// Rates the typed name and keeps its failed rules in the rules field, where
// customTextInputShouldReturn looks them up. Without a checker or a text it returns early and the
// earlier rules stay in force.
void SignUpUserNameViewController::customTextInputDidChangeText(CustomTextInputComponentView& input) {
    auto created = UserNameComplexityChecker::create();
    auto* checker = std::get_if<std::shared_ptr<UserNameComplexityChecker>>(&created);
    if (!checker) return;
    auto text = input.text();
    if (!text) return;
    (*checker)->valid(*text);
    rules = (*checker)->failedRules();
    if (interactor) interactor->isValidUserName(rules, *text);
    scrollIfNeeded();
}

void SignUpUserNameViewController::customTextFieldDidEndEditing(CustomTextInputComponentView& input) {
    auto field = input.textField();
    if (!field || !field->text().empty()) return;
    // A field that still has the focus must give it up first; if it refuses, the editing look
    // stays.
    if (field->isFirstResponder() && !field->resignFirstResponder()) return;
    input.separatorImageView()->setBackgroundColor(placeholderGrey());
    input.headerLabel()->setHidden(true);
    showPlaceholder(*field);
}

// Uses the header label's text as the localization key, which works although
// customTextFieldDidEndEditing has just hidden that label. A missing label gives an empty
// placeholder.
void SignUpUserNameViewController::showPlaceholder(ui::TextField& field) {
    auto header = customUserNameTextView->headerLabel();
    setStyleAndTextForPlaceHolder(field, ::Appearance::Style::corvaneBody,
                                  header ? localizedString(header->text(), "userName") : std::string(),
                                  placeholderGrey());
}

// The Return key acts as Next only while no rule is listed as failed. With one failed rule it
// returns false and starts no check.
bool SignUpUserNameViewController::customTextInputShouldReturn(CustomTextInputComponentView&) {
    if (!rules.empty()) return false;
    acceptButtonTapped();
    return true;
}

// Shared by Next and the Return key. The name is sent in lower case, "SkyBlue7" as "skyblue7",
// while the field keeps what was typed. Next is switched off so that a second tap on it cannot
// start another check meanwhile; displayListOf or viewDidAppear can switch it on again.
void SignUpUserNameViewController::acceptButtonTapped() {
    auto accept = localizedString("QK_Accept");
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, accept,
                                                {{"prop12", siteCatalystPageName}, {"prop13", accept}});
    if (auto text = customUserNameTextView->text(); text && interactor)
        interactor->checkUsernameValidity(platform::text::lowercased(*text));
    setNextEnabled(false);
}

void SignUpUserNameViewController::handleTapGesture(ui::GestureRecognizer& gesture) {
    const auto& sender = static_cast<const ui::TapGestureRecognizer&>(gesture);
    const auto& attributed = termsAndConditionsLabel->attributedText();
    if (!attributed) return;
    const std::string& text = attributed->string();
    auto termsTitle = localizedString("QK_TermsAndConditions_Title");
    auto privacyTitle = localizedString("QK_Setting_Other_Section_PrivacyPolicy_Item");
    auto terms = rangeOf(text, termsTitle);
    auto privacy = rangeOf(text, privacyTitle);
    if (terms.length == 0 || privacy.length == 0) return;
    if (didTapAttributedTextInLabel(sender, *termsAndConditionsLabel, terms)) {
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, termsTitle,
                                                    {{"prop12", siteCatalystPageName}, {"prop13", termsTitle}});
        if (router) router->navigateToTermsAndConditionsScene();
    } else if (didTapAttributedTextInLabel(sender, *termsAndConditionsLabel, privacy)) {
        auto privacyAction = localizedString("QK_Privacy_Policy");
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, privacyAction,
                                                    {{"prop12", siteCatalystPageName}, {"prop13", privacyAction}});
        if (router) router->navigateToPrivacyPolicyScene();
    }
}

void SignUpUserNameViewController::displayListOf(const std::vector<CustomMessage>& messages, bool isAcceptButtonEnabled,
                                                 const std::string&) {
    customUserNameTextView->setMessageLists(messages);
    setNextEnabled(isAcceptButtonEnabled);
}

void SignUpUserNameViewController::displaySignUpEmailScreen() {
    if (router) router->navigateToEmailScene();
}

void SignUpUserNameViewController::displayInlineUserNameError(const std::string& message) {
    customUserNameTextView->makeHeaderAndSeparatorRedOnError();
    auto title = localizedString("QK_Signup_Error_UserName_NotAvailable");
    present(createAlert(title, message), true);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, title,
                                                {{"prop29", "KESTROVA:U:SignUp-Username-NotAvailable"}});
    setNextEnabled(false);
}

void SignUpUserNameViewController::displayError(const std::string& message) {
    present(createErrorAlert(message), true);
}

void SignUpUserNameViewController::keyboardWillShow(const platform::Notification& notification) {
    if (!notification.userInfo.contains(ui::KeyboardFrameEndUserInfoKey)) return;
    auto frame = ui::rectFromJson(notification.userInfo[ui::KeyboardFrameEndUserInfoKey]);
    if (!frame) return;
    // Stored before scrollIfNeeded, which counts it into the offset. The bottom inset of the same
    // height gives the content room to scroll above the keyboard.
    keyboardHeight = frame->height();
    auto inset = backgroundScrollView->contentInset();
    backgroundScrollView->setContentInset({inset.top, 0, keyboardHeight, 0});
    scrollIfNeeded();
}

void SignUpUserNameViewController::keyboardWillHide(const platform::Notification&) {
    auto inset = backgroundScrollView->contentInset();
    backgroundScrollView->setContentInset({inset.top, 0, 0, 0});
}

// Works out how far the target's lower edge, plus keyboard, bar and margin, passes the view's
// height, and uses that as the scroll offset. With y 300, height 150, keyboard 300, bar 44 and
// margin 36 the sum is 830; in a view 667 high the offset becomes 163. Zero or less leaves the
// position alone, so this method does not scroll back to the top.
void SignUpUserNameViewController::scrollIfNeeded() {
    auto text = customUserNameTextView->text();
    // Counts characters, not bytes, so an accented letter does not count double. A missing text
    // counts as 0 and keeps the input as the target; the sixth character switches to the
    // agreement.
    auto count = text ? platform::text::characterCount(*text) : 0;
    auto stack = navigationController();
    double barHeight = stack ? stack->navigationBar()->frame().height() : 0;
    // The agreement text comes into view once the name is long enough to be accepted.
    const ui::View& target = count < 6 ? static_cast<const ui::View&>(*customUserNameTextView)
                                       : static_cast<const ui::View&>(*termsAndConditionsLabel);
    double needed = target.frame().y() + target.frame().height() + keyboardHeight + barHeight + scrollMargin -
                    view()->bounds().height();
    if (needed > 0) backgroundScrollView->setContentOffset({backgroundScrollView->contentOffset().x, needed}, true);
}
