/*
 * Builds the password screen's views in code and moves the password field between three looks:
 * idle, focused and filled. The text field's delegate calls and its editingChanged event end in
 * focusedPasswordField while the user types and in editedPasswordField once editing ends; the same
 * two functions decide whether the header, the show button and the bar's Next are available. Next
 * copies the text into the session's mailbox record and hands over to the router. Since these
 * functions use the views directly, loadView must have run before they are called.
 */
#include "Kestrova/Scenes/IMAPLoginScene/IMAPLoginViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/MailboxIcons.h"
#include "Kestrova/UI/Extensions/MailboxProviderHeader.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/Logging.h"
#include "Kestrova/Core/SessionMailbox.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/BackIndicator.h"

namespace {
using mailboxheader::sideInset;
using mailboxheader::whiteLabel;

// Line colour while the field is empty and not being edited; a filled field at rest gets solid
// white instead.
ui::Color idleColor() { return ui::Color::rgba(0.999996, 1, 1, 0.5); }
ui::Color focusColor() { return ui::Color::rgba(8 / 255.0, 174 / 255.0, 1, 1); }

}  // namespace

// Asks the storyboard for the screen under its identifier, whereas create below goes straight to
// the factory, the friend that can reach the protected constructor.
std::shared_ptr<IMAPLoginViewController> IMAPLoginViewController::getInstance() {
    return ui::Storyboard::named(IMAP_LOGIN_STORYBOARD_ID)->instantiate<IMAPLoginViewController>(IMAP_LOGIN_VC_ID);
}

std::shared_ptr<IMAPLoginViewController> IMAPLoginViewController::create() {
    return platform::Factory::make<IMAPLoginViewController>();
}

void IMAPLoginViewController::setup() { screen::wire<IMAPLoginInteractor, IMAPLoginPresenter, IMAPLoginRouter>(*this); }

void IMAPLoginViewController::loadView() {
    auto header = mailboxheader::make("IMAPLogin");
    auto root = header.root;
    setView(root);
    backButton = header.backButton;
    imapIconImageView = header.icon;
    imapNameLabel = header.name;
    imapEmailLabel = whiteLabel(17, ui::Font::Weight::regular, "IMAPLoginEmailLabel");
    imapEmailLabel->setTextAlignment(ui::TextAlignment::center);
    passwordHeaderLabel = whiteLabel(13, ui::Font::Weight::regular, "IMAPLoginPasswordHeader");
    passwordHeaderLabel->setText(localizedString("QK_IMAP_Password_Header", "Password"));
    passwordTextField = ui::TextField::create();
    passwordTextField->setTextColor(ui::Color::whiteColor());
    passwordTextField->setFont(ui::Font::systemFont(17));
    passwordTextField->setAccessibilityIdentifier("IMAPLoginPasswordField");
    showHidePasswordButton = ui::Button::create(ui::Button::Type::custom);
    showHidePasswordButton->setAccessibilityIdentifier("IMAPLoginShowHidePasswordButton");
    passwordSeparatorLine = ui::View::create();
    passwordSeparatorLine->setAccessibilityIdentifier("IMAPLoginPasswordSeparator");
    // The vector's element type is spelled out because the list mixes labels, a field, a button
    // and a plain view; a bare braced list of different pointer types would not compile.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{
             imapEmailLabel, passwordHeaderLabel, passwordTextField, showHidePasswordButton, passwordSeparatorLine})
        root->addSubview(view);
}

void IMAPLoginViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // From here on the field reports focus, edits and return to this screen, which drives the
    // changes of look and the shift on small screens.
    passwordTextField->delegate = std::shared_ptr<ui::TextFieldDelegate>(platform::strongSelf(this));
    updateUIWithImapProvider();
    initialPasswordField();
    hideKeyboard(*this);
    backButton->addAction(ui::ControlEvent::touchUpInside,
                          platform::bindWeak(this, &IMAPLoginViewController::backButtonTapped));
    ui::setBackButtonInView(*this, backButton);  // the bar is hidden: the keyboard's way back presses this
    // The field belongs to the screen and holds this handler, so the handler takes a weak pointer;
    // a strong one would keep both alive for good. At this point the edit has been made, so the
    // text read here is the new one and clearing the field turns Next off at once.
    passwordTextField->addAction(ui::ControlEvent::editingChanged, [weak = platform::weakSelf(this)](ui::Control&) {
        if (auto self = weak.lock())
            self->focusedPasswordField(
                static_cast<int>(platform::text::characterCount(self->passwordTextField->text())));
    });
    showHidePasswordButton->addAction(
        ui::ControlEvent::touchDown,
        platform::bindWeak(this, &IMAPLoginViewController::holdDownShowHidePasswordButton));
    // A touch can end inside the button, outside it or by being cancelled. All three mask the
    // password again; with one missing, it would stay readable after the finger is gone.
    for (auto event :
         {ui::ControlEvent::touchUpInside, ui::ControlEvent::touchUpOutside, ui::ControlEvent::touchCancel})
        showHidePasswordButton->addAction(
            event, platform::bindWeak(this, &IMAPLoginViewController::releaseShowHidePasswordButton));
}

void IMAPLoginViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Next starts disabled on every appearance, also when the user comes back and the field still
    // holds a password; focusing or editing the field turns it on again through
    // focusedPasswordField.
    setBottomButtonEnabled(false);
    if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
}

void IMAPLoginViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    double top = safeAreaInsets().top;
    // Clamped at zero, so a view narrower than the two side insets never gives a negative width.
    double width = std::max(0.0, bounds.width() - 2 * sideInset);
    mailboxheader::layout({view(), backButton, imapIconImageView, imapNameLabel}, bounds.width(), top);
    imapEmailLabel->setFrame({sideInset, top + mailboxheader::belowName, width, 24});
    // The lower block hangs from this one value: with a safe area of 44 the field starts at 314,
    // its header at 294 and the line at 354. The field is 36 narrower than the block and the show
    // button takes the last 32, which leaves a gap of 4 between them; the button, 32 high in a
    // field of 36, sits 2 lower to be centred.
    double fieldTop = top + 270;
    passwordHeaderLabel->setFrame({sideInset, fieldTop - 20, width, 18});
    passwordTextField->setFrame({sideInset, fieldTop, std::max(0.0, width - 36), 36});
    showHidePasswordButton->setFrame({sideInset + width - 32, fieldTop + 2, 32, 32});
    passwordSeparatorLine->setFrame({sideInset, fieldTop + 40, width, 1});
}

// Without a session mailbox, or one whose provider is not set, the labels and the logo stay as
// they are.
void IMAPLoginViewController::updateUIWithImapProvider() {
    auto* model = sessionMailboxProviderModel();
    if (!model || !model->emailProvider) return;
    auto raw = toString(*model->emailProvider);
    switch (*model->emailProvider) {
    case EmailProvider::yahoo:
    case EmailProvider::aol: {
        bool yahoo = *model->emailProvider == EmailProvider::yahoo;
        // Yahoo is in capitals in both flows. AOL is in capitals only when a mailbox is being
        // added: a raw "aol" then reads "AOL", but "Aol" during sign-up.
        imapNameLabel->setText(yahoo || !GlobalVariables::isSignUpFlow() ? platform::text::uppercased(raw)
                                                                         : capitalizingFirstLetter(raw));
        imapIconImageView->setImage(mailboxIcon(yahoo ? "imap_yahoo" : "imap_aol"));
        imapEmailLabel->setText(model->emailId.value_or(""));
        return;
    }
    // Other providers get no name, logo or address, so nothing of an earlier mailbox stays on
    // screen.
    default:
        imapNameLabel->setText(std::string());
        imapIconImageView->setImage(nullptr);
        imapEmailLabel->setText(std::string());
        DLogMessageOnly("Unknown IMAP provider");
        return;
    }
}

// Does nothing while the screen has no keyboard bar; createInputAccessoryAttributes gives the bar
// the same disabled start.
void IMAPLoginViewController::setBottomButtonEnabled(bool enabled) {
    if (auto bar = customInputAccessoryView(*this)) bar->setEnableBottomButton(enabled);
}

// Sets the look of an empty, untouched field. The placeholder and the floating header share one
// text, so the header is hidden while the placeholder shows and appears once typed text has
// replaced it.
void IMAPLoginViewController::initialPasswordField() {
    passwordHeaderLabel->setHidden(true);
    setStyleAndTextForPlaceHolder(*passwordTextField, ::Appearance::Style::corvaneBody,
                                  localizedString("QK_IMAP_Password_Header", "Password"),
                                  ui::Color::rgba(1, 1, 1, 0.5));
    passwordSeparatorLine->setBackgroundColor(idleColor());
    showHidePasswordButton->setHidden(true);
    showHidePasswordButton->setImage(mailboxIcon("hidePassword"));
    passwordTextField->setSecureTextEntry(true);
    setBottomButtonEnabled(false);
}

// The look while editing, worked out afresh from the count, so it may be called any number of
// times. The line is in the focus colour in either case; a count of 1 or more shows the header and
// the show button and enables Next, while 0 or no count hides both and disables it. Only zero or
// not matters, not the length.
void IMAPLoginViewController::focusedPasswordField(std::optional<int> count) {
    passwordSeparatorLine->setBackgroundColor(focusColor());
    showHidePasswordButton->setHidden(true);
    if (count.value_or(0) > 0) {
        showHidePasswordButton->setHidden(false);
        setBottomButtonEnabled(true);
        passwordHeaderLabel->setHidden(false);
        passwordHeaderLabel->setTextColor(focusColor());
    } else {
        passwordHeaderLabel->setHidden(true);
        setBottomButtonEnabled(false);
    }
}

// The look after editing ends. A filled field keeps its header and show button but turns from the
// focus colour to white. For an empty one Next is not touched here, as focusedPasswordField turns
// it off at a count of zero.
void IMAPLoginViewController::editedPasswordField(ui::TextField& field) {
    if (field.text().empty()) {
        passwordSeparatorLine->setBackgroundColor(idleColor());
        passwordHeaderLabel->setHidden(true);
        showHidePasswordButton->setHidden(true);
        return;
    }
    passwordHeaderLabel->setHidden(false);
    passwordSeparatorLine->setBackgroundColor(ui::Color::whiteColor());
    passwordHeaderLabel->setTextColor(ui::Color::whiteColor());
    showHidePasswordButton->setHidden(false);
    setBottomButtonEnabled(true);
}

// Moves the view before the field takes focus; editing is never refused.
bool IMAPLoginViewController::textFieldShouldBeginEditing(ui::TextField&) {
    shiftUp();
    return true;
}

void IMAPLoginViewController::textFieldDidBeginEditing(ui::TextField& field) {
    focusedPasswordField(static_cast<int>(platform::text::characterCount(field.text())));
}

// Every edit is taken as the field makes it: a password is kept exactly as typed.
bool IMAPLoginViewController::textFieldShouldChangeCharactersIn(ui::TextField&, ui::TextRange, const std::string&) {
    // The field asks before it makes the change, so its text is still the old one here; the look
    // is therefore refreshed a moment later.
    refocusLater();
    return true;
}

// Earlier looks are not cancelled, so quick typing queues several; each reads the text as it is
// when it runs, not as it was at the keystroke. An empty field is left to the editingChanged
// handler, and the weak pointer lets the screen go during the delay.
void IMAPLoginViewController::refocusLater() {
    platform::DispatchQueue::main().asyncAfter(refocusDelay, [weak = platform::weakSelf(this)] {
        auto self = weak.lock();
        if (!self || self->passwordTextField->text().empty()) return;
        self->focusedPasswordField(static_cast<int>(platform::text::characterCount(self->passwordTextField->text())));
    });
}

void IMAPLoginViewController::textFieldDidEndEditing(ui::TextField& field) {
    shiftDown();
    dismissKeyboard(*this);
    editedPasswordField(field);
}

// Only puts the keyboard away; the view moves back and the field changes its look in
// textFieldDidEndEditing. Return does not act as Next.
bool IMAPLoginViewController::textFieldShouldReturn(ui::TextField&) {
    dismissKeyboard(*this);
    return true;
}

// Shown only while held; the text itself is left as typed, spaces included.
void IMAPLoginViewController::holdDownShowHidePasswordButton() {
    showHidePasswordButton->setImage(mailboxIcon("showPassword"));
    passwordTextField->setSecureTextEntry(false);
}

void IMAPLoginViewController::releaseShowHidePasswordButton() {
    showHidePasswordButton->setImage(mailboxIcon("hidePassword"));
    passwordTextField->setSecureTextEntry(true);
}

// Moves to a fixed position instead of subtracting from the current one, so repeated calls do not
// add up: y goes from 0 to -80, and a second call finds it negative and returns. Other screen
// sizes are not moved.
void IMAPLoginViewController::shiftUp() {
    if (screenType() != ScreenType::iPhones_5_5s_5c_SE) return;
    auto frame = view()->frame();
    if (frame.origin.y < 0) return;
    view()->setFrame({frame.origin.x, -shiftOnSmallScreens, frame.width(), frame.height()});
}

// Undoes shiftUp by going back to 0 and leaves a view alone that was not moved up, so it may be
// called without a matching shiftUp.
void IMAPLoginViewController::shiftDown() {
    if (screenType() != ScreenType::iPhones_5_5s_5c_SE) return;
    auto frame = view()->frame();
    if (frame.origin.y >= 0) return;
    view()->setFrame({frame.origin.x, 0, frame.width(), frame.height()});
}

CustomInputAccessoryView::InputAccessoryAttributes IMAPLoginViewController::createInputAccessoryAttributes() {
    CustomInputAccessoryView::InputAccessoryAttributes attributes(std::nullopt,
                                                                  toAttributedString(localizedString("QK_Next")));
    attributes.theme = CustomInputAccessoryView::Theme::dark;
    // The field starts empty, so Next starts disabled; setBottomButtonEnabled changes it from then
    // on.
    attributes.enableBottomButton = false;
    return attributes;
}

// The password is stored before the next screen is pushed, so the record is complete by the time
// that screen opens. Without a session mailbox nothing is stored, yet the instructions still open.
void IMAPLoginViewController::bottomButtonTapped() {
    // Kept for the scan request only; the connected mailboxes screen drops it once that request is sent.
    if (auto* model = sessionMailboxProviderModel()) model->password = passwordTextField->text();
    dismissKeyboard(*this);
    if (router) router->navigateToIMAPInstructionScreen();
}

void IMAPLoginViewController::backButtonTapped() {
    // Set before leaving, so that code running on the way back already finds it true. This screen
    // only sets the flag and does not reset it.
    GlobalVariables::imapLoginScreenBackButtonPressed() = true;
    navigateToPreviousViewController(*this);
}
