/*
 * Shows a full-screen page on which a mailbox sign-in is allowed or cancelled, and gives back the
 * mailbox or nothing, once. loadView creates either an editable field or a fixed label for the
 * mailbox, and the presence of the field then steers layout, keyboard focus, checking and the
 * value that is read. Edits run through mailboxChanged, which updates the Allow button and clears
 * an old error. Both buttons end in finish, which closes the page before it answers. Heights are
 * measured from the texts on each layout pass, so showing or hiding the error has to request one.
 */
#include "Kestrova/UI/EmailProvider/MockProviderSignInViewController.h"

#include <algorithm>

#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"

namespace {
constexpr double cardInset = 20, padding = 22, buttonHeight = 46, fieldHeight = 44;

ui::Color ink() { return ui::Color::rgba(0.13, 0.15, 0.2, 1); }
ui::Color quiet() { return ui::Color::rgba(0.38, 0.4, 0.45, 1); }
ui::Color allowBlue() { return ui::Color::rgba(55 / 255.0, 106 / 255.0, 251 / 255.0, 1); }

std::shared_ptr<ui::Label> wrapping(const std::string& identifier, const ui::Font& font, const ui::Color& color) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(0);
    label->setAccessibilityIdentifier(identifier);
    return label;
}

// The large height keeps the measurement from being limited, so the result depends on the text and
// the width.
double heightOf(const ui::Label& label, double width) { return label.sizeThatFits({width, 10000}).height; }
}  // namespace

std::shared_ptr<MockProviderSignInViewController> MockProviderSignInViewController::create(Content content,
                                                                                           Answer answer) {
    return platform::Factory::make<MockProviderSignInViewController>(std::move(content), std::move(answer));
}

MockProviderSignInViewController::MockProviderSignInViewController(Content content, Answer answer)
    : content_(std::move(content)), answer_(std::move(answer)) {
    // A whole page, as a provider's sign-in page is: the screen that asked disappears under it and appears again
    // afterwards, so its keyboard bar (Allow Sync) goes away meanwhile and comes back.
    modalPresentationStyle = ui::ModalPresentationStyle::fullScreen;
}

void MockProviderSignInViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::rgba(0.93, 0.94, 0.96, 1));
    root->setAccessibilityIdentifier("MockSignInSheet");
    setView(root);

    card_ = ui::View::create();
    card_->setBackgroundColor(ui::Color::whiteColor());
    card_->layer().cornerRadius = 14;
    card_->layer().borderWidth = 1;
    card_->layer().borderColor = ui::Color::rgba(0.85, 0.87, 0.9, 1);
    card_->setAccessibilityIdentifier("MockSignInCard");
    root->addSubview(card_);

    provider_ = wrapping("MockSignInProvider", appFont(DefaultFont::bold, 22), content_.providerColor);
    provider_->setText(content_.providerName);
    title_ = wrapping("MockSignInTitle", appFont(DefaultFont::medium, 19), ink());
    title_->setText(localizedString("QK_Mock_SignIn_Title", "", content_.providerName));
    note_ = wrapping("MockSignInNote", appFont(DefaultFont::regular, 13), quiet());
    note_->setText(localizedString("QK_Mock_SignIn_Note", "", content_.providerName));
    mailboxCaption_ = wrapping("MockSignInMailboxCaption", appFont(DefaultFont::medium, 13), quiet());
    mailboxCaption_->setText(
        localizedString(content_.mailboxEditable ? "QK_Mock_SignIn_Mailbox_Editable" : "QK_Mock_SignIn_Mailbox"));
    explanation_ = wrapping("MockSignInExplanation", appFont(DefaultFont::regular, 15), ink());
    explanation_->setText(localizedString("QK_Mock_SignIn_Explanation"));
    error_ = wrapping("MockSignInError", appFont(DefaultFont::regular, 13), ui::Color::rgba(0.8, 0.12, 0.14, 1));
    // Starts hidden and takes no room in the layout until a check fails.
    error_->setHidden(true);
    for (const auto& label : {provider_, title_, note_, mailboxCaption_, explanation_, error_})
        card_->addSubview(label);

    // From here on, exactly one of mailboxField_ and mailbox_ exists. Code that touches either has
    // to test the field first, as the layout does.
    if (content_.mailboxEditable) {
        // The box draws the frame; the field sits inside it, so its text keeps clear of the border.
        mailboxBox_ = ui::View::create();
        mailboxBox_->setBackgroundColor(ui::Color::rgba(0.95, 0.96, 0.98, 1));
        mailboxBox_->layer().cornerRadius = 8;
        mailboxBox_->layer().borderWidth = 1;
        mailboxBox_->layer().borderColor = ui::Color::rgba(0.78, 0.8, 0.85, 1);
        mailboxField_ = ui::TextField::create();
        mailboxField_->setText(content_.mailbox);
        mailboxField_->setFont(appFont(DefaultFont::medium, 16));
        mailboxField_->setTextColor(ink());
        mailboxField_->setAccessibilityIdentifier("MockSignInMailboxField");
        // Bound weakly: the page owns the field and the field keeps its action, so a strong
        // reference back would keep both alive for good.
        mailboxField_->addAction(ui::ControlEvent::editingChanged,
                                 platform::bindWeak(this, &MockProviderSignInViewController::mailboxChanged));
        mailboxBox_->addSubview(mailboxField_);
        card_->addSubview(mailboxBox_);
    } else {
        mailbox_ = wrapping("MockSignInMailbox", appFont(DefaultFont::bold, 16), ink());
        mailbox_->setText(content_.mailbox);
        card_->addSubview(mailbox_);
    }

    cancel_ = ui::Button::create(ui::Button::Type::custom);
    cancel_->setTitle(localizedString("QK_Cancel", "Cancel"));
    cancel_->setTitleColor(allowBlue());
    cancel_->titleLabel()->setFont(appFont(DefaultFont::medium, 17));
    cancel_->setBackgroundColor(ui::Color::rgba(0.93, 0.95, 1, 1));
    cancel_->layer().cornerRadius = 8;
    cancel_->setAccessibilityIdentifier("MockSignInCancelButton");
    cancel_->addAction(ui::ControlEvent::touchUpInside,
                       platform::bindWeak(this, &MockProviderSignInViewController::cancelTapped));
    allow_ = ui::Button::create(ui::Button::Type::custom);
    allow_->setTitle(localizedString("QK_Mock_SignIn_Allow", "Allow"));
    allow_->setTitleColor(ui::Color::whiteColor());
    allow_->titleLabel()->setFont(appFont(DefaultFont::bold, 17));
    allow_->setBackgroundColor(allowBlue());
    allow_->layer().cornerRadius = 8;
    allow_->setAccessibilityIdentifier("MockSignInAllowButton");
    allow_->addAction(ui::ControlEvent::touchUpInside,
                      platform::bindWeak(this, &MockProviderSignInViewController::allowTapped));
    card_->addSubview(cancel_);
    card_->addSubview(allow_);
    // Gives Allow its first state by the same rule as later edits, so an empty starting mailbox
    // begins with the button disabled. It has to run after the field, the error label and the
    // button exist, because it uses them.
    mailboxChanged();
}

void MockProviderSignInViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto bounds = view()->bounds();
    const double cardWidth = std::max(0.0, bounds.width() - 2 * cardInset);
    // On a view 390 wide the card is 390 - 40 = 350 wide and its contents 350 - 44 = 306. The
    // lower bound of zero keeps a very narrow view from giving negative widths.
    const double inner = std::max(0.0, cardWidth - 2 * padding);
    double y = padding;
    // Stacks the pieces from top to bottom: y is the top of the next piece, so the order of the
    // calls is the order on the card. With a provider name 28 high, y goes from 22 to 22 + 28 + 6
    // = 56, where the title starts.
    auto place = [&](const std::shared_ptr<ui::View>& piece, double height, double gapAfter) {
        piece->setFrame({padding, y, inner, height});
        y += height + gapAfter;
    };
    place(provider_, heightOf(*provider_, inner), 6);
    place(title_, heightOf(*title_, inner), 6);
    place(note_, heightOf(*note_, inner), 18);
    place(mailboxCaption_, heightOf(*mailboxCaption_, inner), 6);
    if (mailboxField_) {
        place(mailboxBox_, fieldHeight, 6);
        // Needs the box's new frame, so it follows the placing of the box. The inset of 12 applies
        // left and right only.
        mailboxField_->setFrame(mailboxBox_->bounds().insetBy(12, 0));
    } else {
        place(mailbox_, heightOf(*mailbox_, inner), 6);
    }
    if (!error_->isHidden()) place(error_, heightOf(*error_, inner), 6);
    y += 8;
    place(explanation_, heightOf(*explanation_, inner), 22);
    // The two buttons share the width around a gap of 12: of 306, each gets (306 - 12) / 2 = 147.
    const double half = (inner - 12) / 2;
    cancel_->setFrame({padding, y, half, buttonHeight});
    allow_->setFrame({padding + half + 12, y, half, buttonHeight});
    // With the lower padding added, y is no longer a position but the card's full height, which is
    // why the card's own frame is set last.
    y += buttonHeight + padding;
    // High on the screen, so the keyboard an edited address brings up leaves the card in view.
    const double top = std::max(safeAreaInsets().top + 56, 56.0);
    card_->setFrame({cardInset, top, cardWidth, y});
}

void MockProviderSignInViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The page is the provider's: the strip the screen under it had painted behind the status bar goes while
    // the page shows, and comes back with that screen.
    if (auto strip = ui::Application::shared().statusBarView()) {
        // Saved before the strip is cleared, or the restore in viewWillDisappear would bring back
        // the cleared colour.
        coveredStatusBar_ = strip->backgroundColor();
        strip->setBackgroundColor(std::nullopt);
    }
}

void MockProviderSignInViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (auto strip = ui::Application::shared().statusBarView()) strip->setBackgroundColor(coveredStatusBar_);
}

void MockProviderSignInViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Waits until the page is on screen, where the field can take the keyboard; a fixed mailbox
    // brings up none.
    if (mailboxField_) mailboxField_->becomeFirstResponder();
}

std::string MockProviderSignInViewController::typedMailbox() const {
    // A fixed mailbox is returned as it was given, while typed text is trimmed. Blanks alone
    // therefore count as empty and cannot be allowed.
    if (!mailboxField_) return content_.mailbox;
    return platform::text::trimmingWhitespaceAndNewlines(mailboxField_->text());
}

void MockProviderSignInViewController::mailboxChanged() {
    allow_->setEnabled(!typedMailbox().empty());
    // The error belongs to the address that was refused, so the first edit removes it and the card
    // closes the gap it leaves.
    if (!error_->isHidden()) {
        error_->setHidden(true);
        view()->setNeedsLayout();
    }
}

void MockProviderSignInViewController::allowTapped() {
    auto mailbox = typedMailbox();
    // Repeats the rule behind the disabled button, so an empty mailbox is not sent on even if this
    // is reached another way.
    if (mailbox.empty()) return;
    // The check is for typed addresses; a fixed mailbox goes straight to finish.
    if (mailboxField_ && content_.checkMailbox) {
        if (auto problem = content_.checkMailbox(mailbox)) {
            error_->setText(*problem);
            error_->setHidden(false);
            view()->setNeedsLayout();
            // The page stays open and unanswered, so the address can be corrected and Allow tapped
            // again.
            return;
        }
    }
    finish(mailbox);
}

void MockProviderSignInViewController::cancelTapped() { finish(std::nullopt); }

void MockProviderSignInViewController::finish(const std::optional<std::string>& mailbox) {
    // The dismissal is animated, so a second tap can arrive while the page is closing. The first
    // one counts: Cancel right after Allow changes nothing.
    if (answered_) return;
    answered_ = true;
    if (mailboxField_) mailboxField_->resignFirstResponder();
    // Moved out of the page so that the dismissal's closure owns it and does not need the page to
    // be alive when it runs.
    auto answer = std::move(answer_);
    // The answer waits for the dismissal to complete, so the receiver may present a screen of its
    // own without meeting this page still in place.
    dismiss(true, [answer, mailbox] {
        if (answer) answer(mailbox);
    });
}
