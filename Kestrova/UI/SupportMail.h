#pragma once
// The support mails of the settings, help and answer screens: one recipient (the support mailbox setting), a
// subject, and a plain-text body that ends with the app's name, its version and the signed-in user's address, so
// support knows who writes from which build. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Navigation/MailComposeViewController.h"

// `head`, `lineBreaks` line breaks, "-----" and a line break, then the app-name, app-version and user lines (the
// last without a line break; its address is empty when no user is signed in).
std::string supportMailBody(const std::string& head, int lineBreaks);

// A composer addressed to the support mailbox, with the subject and the plain-text body, reporting to `delegate`.
std::shared_ptr<ui::MailComposeViewController> makeSupportMailComposer(
    const std::string& subject, const std::string& body,
    const std::shared_ptr<ui::MailComposeViewControllerDelegate>& delegate);

// The help and answer screens' mail: the support subject and the help headline with room to write.
std::shared_ptr<ui::MailComposeViewController> makeHelpMailComposer(
    const std::shared_ptr<ui::MailComposeViewControllerDelegate>& delegate);

// Closes a finished help mail; once it is gone, an error the composer reported goes to `onError`, and a mail that
// was sent is named in the hand-off notice.
void closeHelpMail(ui::MailComposeViewController& controller, bool sent, const std::optional<platform::Error>& error,
                   std::function<void(const platform::Error&)> onError);
