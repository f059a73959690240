#pragma once
// The mail composer: a new message with its recipients, subject and plain-text body, shown as a sheet where the
// user writes the body before sending. "Send" hands the message as it then stands to the desktop's mail program
// as a mailto: link (the desktop sends it, not the app); "Cancel" drops it. Either way the delegate hears how it
// ended (failed, with an error, when the desktop would not take the link) and dismisses the sheet. Main thread
// only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Error.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

class Label;
class TextView;
class MailComposeViewController;

class PLATFORM_UI_API MailComposeViewControllerDelegate {
public:
    enum class Result { cancelled, saved, sent, failed };
    virtual ~MailComposeViewControllerDelegate() = default;
    // The error is set only with `failed`.
    virtual void mailComposeControllerDidFinish(MailComposeViewController& controller, Result result,
                                                const std::optional<platform::Error>& error) = 0;
};

class PLATFORM_UI_API MailComposeViewController final : public ViewController {
public:
    static std::shared_ptr<MailComposeViewController> create();
    MailComposeViewController() = default;

    // Whether a message can be handed on: the desktop opens mailto: links and mail has not been switched off.
    static bool canSendMail();

    std::weak_ptr<MailComposeViewControllerDelegate> mailComposeDelegate;

    void setToRecipients(std::vector<std::string> recipients);
    void setSubject(std::string subject);
    // Only plain text is handed on: an HTML body is sent as its source text.
    void setMessageBody(std::string body, bool isHTML);

    const std::vector<std::string>& toRecipients() const { return recipients_; }
    const std::string& subject() const { return subject_; }
    // The body as set, then as the user has edited it.
    const std::string& messageBody() const { return body_; }
    bool isHTML() const { return isHTML_; }

    // The mailto: link of the message (RFC 6068): recipients, then subject and body percent-encoded as UTF-8.
    std::string mailtoURL() const;

    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::string className() const override { return "MailComposeViewController"; }

    void sendTapped();
    void cancelTapped();

private:
    void finish(MailComposeViewControllerDelegate::Result result, const std::optional<platform::Error>& error);

    std::vector<std::string> recipients_;
    std::string subject_;
    std::string body_;
    bool isHTML_ = false;
    bool finished_ = false;
    std::shared_ptr<View> header_;
    std::shared_ptr<Label> toLine_;
    std::shared_ptr<Label> subjectLine_;
    std::shared_ptr<TextView> bodyView_;
    std::shared_ptr<View> rule1_;
    std::shared_ptr<View> rule2_;
};

namespace testing {
// Switches the device's mail on or off for `canSendMail`; answers the previous setting.
PLATFORM_UI_API bool setMailServicesAvailable(bool available);
}  // namespace testing

}  // namespace ui
