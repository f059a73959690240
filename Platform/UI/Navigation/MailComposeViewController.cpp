/*
 * Keeps a draft message (recipients, subject, body) in the controller and turns it into a mailto:
 * link. The setters store a value first and copy it into a view when that view exists, so they
 * work before and after loadView, which replays them once the views are built. Typing travels the
 * other way, from the text view's didChange into the stored body. Send and Cancel both end in
 * finish, which reports to the delegate, and they share the finished_ flag, so one composer
 * reports one outcome.
 */
#include "Platform/UI/Navigation/MailComposeViewController.h"

#include <algorithm>
#include <string_view>

#include "Platform/Core/BindWeak.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Text/TextView.h"

namespace ui {

namespace {
// One flag for the whole process. canSendMail reads it; sendTapped does not, so switching mail off
// does not stop a composer that is already open.
bool mailServicesAvailable = true;

// Percent-encodes everything but RFC 3986's unreserved characters and `alsoKept`, byte by byte (UTF-8 stays UTF-8).
std::string percentEncoded(const std::string& text, std::string_view alsoKept = {}) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned so that those above 0x7F give hex indexes from 0 to 15. The
    // two UTF-8 bytes C3 A9 come out as %C3%A9.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' ||
                          alsoKept.find(static_cast<char>(c)) != std::string_view::npos;
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

// Mail text travels with CR LF line ends (RFC 6068 asks for them, encoded, in a mailto: body).
std::string withMailLineEnds(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR goes in only before a LF that has none, so "a\nb" becomes "a\r\nb" while text that
        // already has CR LF passes through unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

std::shared_ptr<Label> line(const std::string& identifier) {
    auto label = Label::create();
    label->setFont(Font::systemFont(15));
    label->setTextColor(Color::rgba(0.2, 0.2, 0.22));
    label->setAccessibilityIdentifier(identifier);
    return label;
}

std::shared_ptr<View> rule() {
    auto view = View::create();
    view->setBackgroundColor(Color::white(0.85));
    return view;
}
}  // namespace

namespace testing {
bool setMailServicesAvailable(bool available) {
    // The old value is returned so that a test can put it back afterwards.
    bool previous = mailServicesAvailable;
    mailServicesAvailable = available;
    return previous;
}
}  // namespace testing

std::shared_ptr<MailComposeViewController> MailComposeViewController::create() {
    return std::make_shared<MailComposeViewController>();
}

bool MailComposeViewController::canSendMail() {
    return mailServicesAvailable && Application::shared().canOpenURL("mailto:someone@example.com");
}

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    recipients_ = std::move(recipients);
    if (toLine_)
        toLine_->setText("To: " + [&] {
            std::string joined;
            // The separator depends on what has been joined so far, not on the index: two
            // recipients give "a, b", and an empty first entry leaves no leading comma.
            for (const auto& r : recipients_) joined += (joined.empty() ? "" : ", ") + r;
            return joined;
        }());
}

void MailComposeViewController::setSubject(std::string subject) {
    subject_ = std::move(subject);
    if (subjectLine_) subjectLine_->setText("Subject: " + subject_);
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    body_ = std::move(body);
    // The flag is stored for isHTML() and changes neither the text shown nor the link.
    isHTML_ = isHTML;
    if (bodyView_) bodyView_->setText(body_);
}

std::string MailComposeViewController::mailtoURL() const {
    std::string url = "mailto:";
    // The @ stays readable, but a comma inside one recipient becomes %2C, so the raw commas in the
    // link separate recipients and nothing else.
    for (std::size_t i = 0; i < recipients_.size(); ++i) url += (i ? "," : "") + percentEncoded(recipients_[i], "@");
    // Line ends are converted before encoding, so a line break arrives as %0D%0A. Both fields are
    // written even when empty: a blank message gives "mailto:?subject=&body=".
    url += "?subject=" + percentEncoded(subject_) + "&body=" + percentEncoded(withMailLineEnds(body_));
    return url;
}

void MailComposeViewController::loadView() {
    auto root = View::create(Rect({0, 0}, Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(Color::whiteColor());
    setView(root);

    header_ = View::create();
    header_->setBackgroundColor(Color::white(0.97));
    root->addSubview(header_);
    auto title = Label::create("New Message");
    title->setFont(Font::systemFont(17, Font::Weight::semibold));
    title->setTextAlignment(TextAlignment::center);
    title->setAccessibilityIdentifier("MailComposeTitle");
    auto cancel = Button::create();
    cancel->setTitle("Cancel");
    cancel->setAccessibilityIdentifier("MailComposeCancelButton");
    // The controller owns the button through its view, so a strong reference back to the
    // controller would keep both alive for good.
    cancel->addAction(ControlEvent::touchUpInside, platform::bindWeak(this, &MailComposeViewController::cancelTapped));
    auto send = Button::create();
    send->setTitle("Send");
    send->titleLabel()->setFont(Font::systemFont(17, Font::Weight::semibold));
    send->setAccessibilityIdentifier("MailComposeSendButton");
    send->addAction(ControlEvent::touchUpInside, platform::bindWeak(this, &MailComposeViewController::sendTapped));
    // The order matters: viewDidLayoutSubviews finds the title, Cancel and Send as subviews 0, 1
    // and 2 of the header.
    for (const auto& view : std::initializer_list<std::shared_ptr<View>>{title, cancel, send})
        header_->addSubview(view);

    toLine_ = line("MailComposeRecipients");
    subjectLine_ = line("MailComposeSubject");
    rule1_ = rule();
    rule2_ = rule();
    bodyView_ = TextView::create();
    bodyView_->setFont(Font::systemFont(15));
    bodyView_->setAccessibilityIdentifier("MailComposeBody");
    // The person writes the mail here; what Send hands on is the body as it stands then.
    bodyView_->isEditable = true;
    bodyView_->setClipsToBounds(true);
    // Keeps body_ equal to what is on screen, which is what mailtoURL reads. The capture is weak
    // because the controller owns the text view that holds this closure.
    bodyView_->didChange = [weak = platform::weakSelf(this)](TextView& body) {
        if (auto self = weak.lock()) self->body_ = body.text();
    };
    for (const auto& view :
         std::initializer_list<std::shared_ptr<View>>{toLine_, rule1_, subjectLine_, rule2_, bodyView_})
        root->addSubview(view);
    // Fills the new views with values set before they existed. The setters take their arguments by
    // value, so passing a member to its own setter copies it before the move.
    setToRecipients(recipients_);
    setSubject(subject_);
    setMessageBody(body_, isHTML_);
}

void MailComposeViewController::viewDidLayoutSubviews() {
    auto root = view();
    double width = root->bounds().width();
    double top = Application::shared().deviceProfile().statusBarHeight;
    header_->setFrame({0, 0, width, top + 44});
    auto parts = header_->subviews();
    if (parts.size() == 3) {
        // Leaves 80 points on each side for the buttons (8 of margin and 72 of width). On a 375
        // point wide sheet the title gets at most 215, from 80 to 295, which is where Send begins.
        double titleWidth = std::min(width - 160, parts[0]->sizeThatFits({width, 44}).width);
        parts[0]->setFrame({(width - titleWidth) / 2, top, titleWidth, 44});
        parts[1]->setFrame({8, top, 72, 44});
        parts[2]->setFrame({width - 80, top, 72, 44});
    }
    double y = top + 44;
    toLine_->setFrame({16, y, width - 32, 44});
    rule1_->setFrame({16, y + 44, width - 16, 0.5});
    subjectLine_->setFrame({16, y + 45, width - 32, 44});
    rule2_->setFrame({16, y + 89, width - 16, 0.5});
    // The body takes whatever height is left under the two 44 point rows and their rules.
    bodyView_->setFrame({12, y + 96, width - 24, root->bounds().height() - y - 96});
}

void MailComposeViewController::sendTapped() {
    if (finished_) return;
    // The sheet waits for the desktop's answer: a desktop without a mail program takes the link and then drops it,
    // and the person must hear that the message did not go, and to whom to write instead.
    finished_ = true;
    std::string to;
    // The names are gathered at the tap and captured by value, so a later setToRecipients does not
    // change whom the error message mentions.
    for (const auto& recipient : recipients_) to += (to.empty() ? "" : ", ") + recipient;
    Application::shared().openURLWithCompletion(mailtoURL(), [weak = platform::weakSelf(this), to](bool taken) {
        // If the sheet has been released before the answer comes, no result is reported.
        auto self = weak.lock();
        if (!self) return;
        if (taken) {
            self->finish(MailComposeViewControllerDelegate::Result::sent, std::nullopt);
            return;
        }
        std::string message = "The message could not be handed to your mail app.";
        if (!to.empty()) message += " Write to " + to + " from your own mail.";
        self->finish(MailComposeViewControllerDelegate::Result::failed,
                     platform::Error{"MFMailComposeErrorDomain", 1, message});
    });
}

void MailComposeViewController::cancelTapped() {
    // Also ignores a Cancel while Send waits for its answer, since sendTapped has already set the
    // flag.
    if (!finished_) finish(MailComposeViewControllerDelegate::Result::cancelled, std::nullopt);
}

// Does not test finished_ itself, because sendTapped sets it before the answer arrives; the
// callers guard against a second run. Editing ends before the delegate is called, as the delegate
// may dismiss the sheet. Without a living delegate the result goes unreported.
void MailComposeViewController::finish(MailComposeViewControllerDelegate::Result result,
                                       const std::optional<platform::Error>& error) {
    finished_ = true;
    if (bodyView_) bodyView_->resignFirstResponder();
    if (auto delegate = mailComposeDelegate.lock()) delegate->mailComposeControllerDidFinish(*this, result, error);
}

}  // namespace ui
