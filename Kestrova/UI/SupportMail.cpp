/*
 * Builds support mails and closes them when they are done. The help mail is the general support
 * composer with a fixed subject and a body from supportMailBody, while other callers can pass
 * their own subject and body to the same composer function.
 */
#include "Kestrova/UI/SupportMail.h"

#include "Kestrova/UI/DesktopHandOff.h"

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"

namespace {
// Room for the person to write above the app lines of a help mail.
constexpr int helpMailLineBreaks = 8;
}  // namespace

std::string supportMailBody(const std::string& head, int lineBreaks) {
    // A negative count becomes 0 here; cast directly to size_t it would turn into an enormous
    // length. The head "Hi" with 2 breaks gives "Hi", one empty line, then the dashes.
    std::string body = head + std::string(static_cast<std::size_t>(std::max(lineBreaks, 0)), '\n') + "-----\n";
    body += localizedString("QK_Support_FAQ_Mail_AppName", "App Name") + ": " + QK_APP_NAME + "\n";
    body += localizedString("QK_Support_FAQ_Mail_AppVersion", "App Version") + ": " + Utils::getAppVersion() + "\n";
    body += localizedString("QK_Support_FAQ_Mail_User", "Mail User") + ": " +
            (KestrovaManager::user() ? KestrovaManager::user()->email() : std::string());
    return body;
}

std::shared_ptr<ui::MailComposeViewController> makeSupportMailComposer(
    const std::string& subject, const std::string& body,
    const std::shared_ptr<ui::MailComposeViewControllerDelegate>& delegate) {
    auto composer = ui::MailComposeViewController::create();
    composer->mailComposeDelegate = delegate;
    composer->setToRecipients({SUPPORT_EMAIL_ADDRESS});
    composer->setSubject(subject);
    // The false marks the body as plain text, which keeps its line breaks.
    composer->setMessageBody(body, false);
    return composer;
}

std::shared_ptr<ui::MailComposeViewController> makeHelpMailComposer(
    const std::shared_ptr<ui::MailComposeViewControllerDelegate>& delegate) {
    return makeSupportMailComposer(
        SUPPORT_EMAIL_SUBJECT,
        supportMailBody(localizedString("QK_Support_FAQ_Mail_Body_HeadLine", "MailBody HeadLine"), helpMailLineBreaks),
        delegate);
}

// The completion captures copies of the recipients and the error, so it needs neither the
// controller nor the caller's references once the sheet has closed.
void closeHelpMail(ui::MailComposeViewController& controller, bool sent, const std::optional<platform::Error>& error,
                   std::function<void(const platform::Error&)> onError) {
    // The notice waits for the sheet to be gone: the screen it uncovers would otherwise be laid over it.
    controller.dismiss(true, [sent, recipients = controller.toRecipients(), error, onError = std::move(onError)] {
        // The two outcomes are independent: with both present, the notice comes first and the
        // error after it. An empty onError is skipped, since calling an empty std::function
        // throws.
        if (sent) handoff::showMailHandedOff(recipients);
        if (error && onError) onError(*error);
    });
}
