/*
 * Builds the text of a support mail, ending in app and user details under a dashed line, and a
 * composer addressed to support that is returned to the caller to present.
 */
#include "Kestrova/Shared/SupportMail.h"

#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/Extensions/PlainStringExtensions.h"
#include "Kestrova/Shared/KestrovaManager.h"
#include "Kestrova/Shared/Utils.h"

std::string supportMailBody(const std::string& head, int lineBreaks) {
    // A negative count becomes zero, because the cast to an unsigned size would otherwise ask for
    // an enormous string. With 2, the dashes follow the head after two newlines.
    std::string body = head + std::string(static_cast<std::size_t>(std::max(lineBreaks, 0)), '\n') + "-----\n";
    body += localizedString("QK_Support_FAQ_Mail_AppName", "App Name") + ": " + QK_APP_NAME + "\n";
    body += localizedString("QK_Support_FAQ_Mail_AppVersion", "App Version") + ": " + Utils::getAppVersion() + "\n";
    // With no user the label stays and its value is empty.
    body += localizedString("QK_Support_FAQ_Mail_User", "Mail User") + ": " +
            (KestrovaManager::user ? KestrovaManager::user->email() : std::string());
    return body;
}

std::shared_ptr<ui::MailComposeViewController> makeSupportMailComposer(
    const std::string& subject, const std::string& body,
    const std::shared_ptr<ui::MailComposeViewControllerDelegate>& delegate) {
    auto composer = ui::MailComposeViewController::create();
    composer->mailComposeDelegate = delegate;
    composer->setToRecipients({SUPPORT_EMAIL_ADDRESS});
    composer->setSubject(subject);
    composer->setMessageBody(body, false);
    return composer;
}
