/*
 * Runs a form that takes one more e-mail address. loadView builds the views, viewDidLoad styles
 * them and makes the controller the field's delegate, and from then on the field's callbacks drive
 * the colours, the error row and the main button. An edit passes first through
 * textFieldShouldChangeCharactersIn, which may refuse it, and then through textFieldDidChange,
 * which looks for a duplicate in the text as it now stands. A tap on the main button sends the
 * address to the interactor; the display methods then show an error or ask the router for the next
 * screen.
 */
#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailSceneViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SyncEmailsViews.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/BackIndicator.h"

namespace {
ui::Color headerDefault() { return ui::Color::rgba(0, 0.673077, 1, 1); }
ui::Color activeBlue() { return ui::Color::rgba(7 / 255.0, 184 / 255.0, 1, 1); }
ui::Color activeSeparator() { return ui::Color::rgba(8 / 255.0, 174 / 255.0, 1, 1); }
ui::Color neutralGrey() { return ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0, 1); }
ui::Color errorRed() { return ui::Color::rgba(1, 105 / 255.0, 105 / 255.0, 1); }
}  // namespace

std::shared_ptr<AdditionalEmailSceneViewController> AdditionalEmailSceneViewController::getInstance() {
    return ui::Storyboard::named(ADDITIONAL_EMAIL_STORYBOARD_NAME)
        ->instantiate<AdditionalEmailSceneViewController>(ADDITIONAL_EMAIL_STORYBOARD_ID);
}

std::shared_ptr<AdditionalEmailSceneViewController> AdditionalEmailSceneViewController::create() {
    return platform::Factory::make<AdditionalEmailSceneViewController>();
}

// Links this controller with its interactor, presenter and router. The methods below still test
// interactor and router for null, so a tap before the wiring does nothing through them.
void AdditionalEmailSceneViewController::setup() {
    screen::wire<AdditionalEmailSceneInteractor, AdditionalEmailScenePresenter, AdditionalEmailSceneRouter>(*this);
}

// Creates the views that viewDidLoad and the field callbacks use without null checks, so it has to
// finish before any of them runs. The callbacks are bound weakly because the controller owns these
// views, and a strong binding would keep both alive for good.
void AdditionalEmailSceneViewController::loadView() {
    auto root = syncemails::makeRootView(*this, syncemails::Background::blue);
    auto close =
        syncemails::closeButton("AdditionalEmailCloseButton", ui::Color::whiteColor(),
                                platform::bindWeak(this, &AdditionalEmailSceneViewController::closeViewButtonTapped));
    ui::setBackButtonInView(*this, close);  // the bar is hidden: the keyboard's way back presses this
    screenTitleLabel = syncemails::wrappingLabel("AdditionalEmailTitle");
    headerLabel = syncemails::wrappingLabel("AdditionalEmailHeader");
    emailTextField = ui::TextField::create();
    emailTextField->setFont(appFont(DefaultFont::regular, 17));
    emailTextField->setTextColor(ui::Color::whiteColor());
    emailTextField->setTintColor(ui::Color::whiteColor());
    emailTextField->keyboardType = ui::KeyboardType::emailAddress;
    emailTextField->setAccessibilityIdentifier("AdditionalEmailField");
    emailTextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    // editingChanged fires after the text has changed, which is why the duplicate check hangs here
    // and not on the delegate method that is asked beforehand.
    emailTextField->addAction(ui::ControlEvent::editingChanged,
                              platform::bindWeak(this, &AdditionalEmailSceneViewController::textFieldDidChange));
    separatorImageView = ui::ImageView::create();
    separatorImageView->setBackgroundColor(neutralGrey());
    separatorImageView->setAccessibilityIdentifier("AdditionalEmailSeparator");
    separatorImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    errorMessageIcon = ui::ImageView::create();
    errorMessageIcon->setImage(ui::Image::named("errorIcon"));
    errorMessageIcon->setAccessibilityIdentifier("AdditionalEmailErrorIcon");
    errorMessageIcon->setTranslatesAutoresizingMaskIntoConstraints(false);
    errorMessageIcon->setHidden(true);
    errorMessageLabel = syncemails::wrappingLabel("AdditionalEmailErrorMessage");
    errorMessageLabel->setFont(appFont(DefaultFont::regular, 13));
    errorMessageLabel->setTextColor(errorRed());
    errorMessageLabel->setHidden(true);
    // The views must be in the root before the constraints below are activated, because a
    // constraint needs a common ancestor for its two views.
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{close, screenTitleLabel, headerLabel, emailTextField,
                                                          separatorImageView, errorMessageIcon, errorMessageLabel})
        root->addSubview(view);
    // Everything hangs in a chain from the close button down, so moving one view shifts those
    // below it. The error icon starts 34 + 2 + 1 + 10 = 47 points below the field's top, and the
    // message starts 32 + 16 + 8 = 56 points from the root's leading edge. The header's trailing
    // constraint runs from the root to the label so that 32 is an inset, not an overhang.
    syncemails::activate({
        close->topAnchor().constraintEqualTo(root->topAnchor(), 28),
        close->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 14),
        screenTitleLabel->centerYAnchor().constraintEqualTo(close->centerYAnchor()),
        screenTitleLabel->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        headerLabel->topAnchor().constraintEqualTo(close->bottomAnchor(), 72),
        headerLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
        root->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor(), 32),
        emailTextField->topAnchor().constraintEqualTo(headerLabel->bottomAnchor(), 6),
        emailTextField->leadingAnchor().constraintEqualTo(headerLabel->leadingAnchor()),
        emailTextField->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor()),
        emailTextField->heightAnchor().constraintEqualToConstant(34),
        separatorImageView->topAnchor().constraintEqualTo(emailTextField->bottomAnchor(), 2),
        separatorImageView->leadingAnchor().constraintEqualTo(headerLabel->leadingAnchor()),
        separatorImageView->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor()),
        separatorImageView->heightAnchor().constraintEqualToConstant(1),
        errorMessageIcon->topAnchor().constraintEqualTo(separatorImageView->bottomAnchor(), 10),
        errorMessageIcon->leadingAnchor().constraintEqualTo(headerLabel->leadingAnchor()),
        errorMessageIcon->widthAnchor().constraintEqualToConstant(16),
        errorMessageIcon->heightAnchor().constraintEqualToConstant(16),
        errorMessageLabel->topAnchor().constraintEqualTo(separatorImageView->bottomAnchor(), 9),
        errorMessageLabel->leadingAnchor().constraintEqualTo(errorMessageIcon->trailingAnchor(), 8),
        errorMessageLabel->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor()),
    });
}

void AdditionalEmailSceneViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setStyleAndText(*screenTitleLabel, ::Appearance::Style::corvaneSubhead,
                    localizedString("QK_Additional_Email_ScreenTitle", "ADD NEW EMAIL"), 2.8, ui::Color::whiteColor());
    setupContainerView();
    emailAccountArray = AccountManager::sharedInstance().getConnectedEmailAddressArray();
    // The header gets its text now although it starts hidden: colorHeader and showPlaceholder
    // later read the wording back from the label. While the field is empty the placeholder does
    // the header's work.
    setStyleAndText(*headerLabel, ::Appearance::Style::corvaneFootnote, localizedString("QK_Email", "Email"), 0,
                    headerDefault());
    headerLabel->setTextColor(headerDefault());
    headerLabel->setHidden(true);
    hideKeyboard(*this);
}

void AdditionalEmailSceneViewController::setupContainerView() {
    setStyleAndTextForPlaceHolder(*emailTextField, ::Appearance::Style::corvaneBody,
                                  localizedString("QK_Email", "email"), neutralGrey());
    // shared_from_this needs the controller to be owned by a shared_ptr already, as it is when it
    // comes from getInstance or create.
    emailTextField->delegate = std::static_pointer_cast<AdditionalEmailSceneViewController>(shared_from_this());
}

void AdditionalEmailSceneViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
    if (auto statusBar = ui::Application::shared().statusBarView())
        statusBar->setBackgroundColor(ui::Color::clearColor());
    // Repeated on every appearance, since another screen on the same stack may have shown the bar
    // in the meantime.
    if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
}

void AdditionalEmailSceneViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The button is switched off on each appearance, whatever the field holds. Only an edit in
    // textFieldShouldChangeCharactersIn switches it on.
    enableMainButton(false);
}

void AdditionalEmailSceneViewController::enableMainButton(bool enabled) {
    if (auto bar = customInputAccessoryView(*this)) bar->setEnableBottomButton(enabled);
}

CustomInputAccessoryView::InputAccessoryAttributes
AdditionalEmailSceneViewController::createInputAccessoryAttributes() {
    CustomInputAccessoryView::InputAccessoryAttributes bar(std::nullopt,
                                                           toAttributedString(localizedString("QK_Next")));
    bar.theme = CustomInputAccessoryView::Theme::dark;
    return bar;
}

// Restyles whatever text the header holds, so callers choose a colour without knowing the wording.
void AdditionalEmailSceneViewController::colorHeader(const ui::Color& color) {
    // The header's text is styled, so its colour lives in the styled text as well as on the label.
    setStyleAndText(*headerLabel, ::Appearance::Style::corvaneFootnote, headerLabel->text(), 0, color);
    headerLabel->setTextColor(color);
}

void AdditionalEmailSceneViewController::makeHeaderAndSeparatorBlueOnActiveTextField() {
    headerLabel->setHidden(false);
    colorHeader(activeBlue());
    separatorImageView->setBackgroundColor(activeSeparator());
}

// Leaves the header's visibility alone; it relies on the typing that filled the field having shown
// it.
void AdditionalEmailSceneViewController::makeHeaderAndSeparatorWhiteOnCompletedTextField() {
    colorHeader(ui::Color::whiteColor());
    separatorImageView->setBackgroundColor(ui::Color::whiteColor());
}

void AdditionalEmailSceneViewController::showRedHeader() {
    colorHeader(errorRed());
    headerLabel->setHidden(false);
    separatorImageView->setBackgroundColor(errorRed());
}

// The header's own text is the lookup key here, with "email" as the second argument. An empty
// header gives an empty placeholder, so the header must be filled first.
void AdditionalEmailSceneViewController::showPlaceholder(ui::TextField& field) {
    auto header = headerLabel->text();
    setStyleAndTextForPlaceHolder(field, ::Appearance::Style::corvaneBody,
                                  header.empty() ? std::string() : localizedString(header, "email"), neutralGrey());
}

void AdditionalEmailSceneViewController::showErrorLabel() {
    errorMessageIcon->setHidden(false);
    errorMessageLabel->setHidden(false);
}

void AdditionalEmailSceneViewController::hideErrorLabel() {
    errorMessageIcon->setHidden(true);
    errorMessageLabel->setHidden(true);
}

void AdditionalEmailSceneViewController::textFieldDidBeginEditing(ui::TextField& field) {
    separatorImageView->setBackgroundColor(activeBlue());
    // An empty field gets just the blue separator and keeps its placeholder, with the header still
    // hidden. With text present the header takes over, and the separator colour set above is
    // replaced by the slightly different one for active text.
    if (field.hasText() && field.isFirstResponder()) {
        field.setAttributedPlaceholder(std::nullopt);
        field.setPlaceholder("");
        makeHeaderAndSeparatorBlueOnActiveTextField();
    }
}

bool AdditionalEmailSceneViewController::textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                                                           const std::string& replacement) {
    // A deletion that starts at position 0 is accepted without asking the filter. With "a" in the
    // field, backspace arrives as location 0, length 1 and an empty replacement: the button goes
    // off, the header hides and the placeholder returns.
    if (range.location == 0 && replacement.empty()) {
        enableMainButton(false);
        headerLabel->setHidden(true);
        showPlaceholder(field);
        return true;
    }
    // Clears the marks of an earlier error as soon as the user edits again. This has to come
    // before textFieldDidChange, which may switch the button off and show the error once more if
    // the new text is a duplicate.
    if (field.isFirstResponder()) {
        makeHeaderAndSeparatorBlueOnActiveTextField();
        enableMainButton(true);
        hideErrorLabel();
    }
    // The validator gets the text before the edit together with the range and the replacement. Its
    // result decides whether the field takes the edit.
    platform::text::Range textRange{static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)};
    return Validator::validateEmail(field.text(), textRange, replacement);
}

// Compares without regard to letter case, and trims the typed side: typed " AB " and a stored "ab"
// both become "ab" and match. An empty field or an absent mailbox list ends the check with no
// change.
void AdditionalEmailSceneViewController::textFieldDidChange() {
    auto typed = platform::text::trimmingWhitespaceAndNewlines(emailTextField->text());
    if (typed.empty() || !emailAccountArray) return;
    auto lowered = platform::text::lowercased(typed);
    for (const auto& mailbox : *emailAccountArray) {
        // Null entries and mailboxes without an address are passed over, not treated as matches.
        if (mailbox && mailbox->emailAddress && platform::text::lowercased(*mailbox->emailAddress) == lowered) {
            displayInlineEmailError(
                localizedString("QK_Email_Already_Exists_ErrorMessage", "Email already on account"));
            return;
        }
    }
}

void AdditionalEmailSceneViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (field.hasText()) {
        makeHeaderAndSeparatorWhiteOnCompletedTextField();
        return;
    }
    // The field returns to its resting look only if it really gives up the focus; if it refuses,
    // the active look stays.
    if (field.resignFirstResponder()) {
        enableMainButton(false);
        headerLabel->setHidden(true);
        separatorImageView->setBackgroundColor(neutralGrey());
        showPlaceholder(field);
    }
}

void AdditionalEmailSceneViewController::bottomButtonTapped() {
    // The old error goes before the interactor is called. Hiding it afterwards could wipe out a
    // new error that the call had already put on screen.
    hideErrorLabel();
    if (interactor) interactor->validateEmail(platform::text::lowercased(emailTextField->text()));
    // Off until the next edit, so one address is not submitted twice by repeated taps.
    enableMainButton(false);
}

void AdditionalEmailSceneViewController::closeViewButtonTapped() {
    // Set before the router runs, so code reached through the closing already reads true.
    GlobalVariables::isSignUpFlow() = true;
    if (router) router->closeAdditionalEmailView();
}

// Shared by the duplicate check and by callers of the display interface, so both kinds of error
// look the same. The button stays off until the user edits the address, which also hides the
// message.
void AdditionalEmailSceneViewController::displayInlineEmailError(const std::string& message) {
    showRedHeader();
    errorMessageLabel->setText(message);
    showErrorLabel();
    enableMainButton(false);
}

// The trouble is not with the address, so it goes into an alert and the field keeps its colours.
void AdditionalEmailSceneViewController::displayNoInternetConnection(const std::string& message) {
    present(createErrorAlert(message), true);
    enableMainButton(false);
}

void AdditionalEmailSceneViewController::displayUnsupportedEmail() {
    if (router) router->navigateToUnsupportedEmailScene();
}

// Passes on the field's text as typed, whereas the interactor was given the lower-cased form.
void AdditionalEmailSceneViewController::dispalySignupSyncInboxScene() {
    if (router) router->navigateToSignupSyncInboxScene(emailTextField->text());
}
