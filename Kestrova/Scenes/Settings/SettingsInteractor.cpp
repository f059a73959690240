#include "Kestrova/Scenes/Settings/SettingsInteractor.h"

#include "Kestrova/UI/DesktopHandOff.h"
#include "Kestrova/Scenes/Settings/SettingsPresenter.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/SignOutHelper.h"
#include "Kestrova/UI/SupportMail.h"

namespace {
// Room for the user's own words above the separator.
constexpr int feedbackLineBreaks = 12;
}  // namespace

SettingsInteractor::SettingsInteractor() : mailComposerCanSendEmail(ui::MailComposeViewController::canSendMail()) {}

void SettingsInteractor::showSignOutAlert() {
    if (presenter) presenter->presentSignOutAlert();
}

// Signs out on this device only: no service is asked to end or delete anything.
void SettingsInteractor::doSignOut() {
    SignOutHelper::signOut();
    if (presenter) presenter->presentLoginAndSecurityScene();
}

void SettingsInteractor::composeMailViewController() {
    if (!mailComposerCanSendEmail || !presenter) return;
    presenter->presentMailViewController(configureMailComposeViewController());
}

std::shared_ptr<ui::MailComposeViewController> SettingsInteractor::configureMailComposeViewController() {
    return makeSupportMailComposer(localizedString("QK_Settings_Feedback_Email_Subject", "Subject"),
                                   supportMailBody("", feedbackLineBreaks), platform::strongSelf(this));
}

void SettingsInteractor::mailComposeControllerDidFinish(ui::MailComposeViewController& controller, Result result,
                                                        const std::optional<platform::Error>& error) {
    auto weak = platform::weakSelf(this);
    controller.dismiss(true, [weak, error, sent = result == Result::sent, recipients = controller.toRecipients()] {
        // Once the sheet is gone, so that the screen it uncovers does not cover the notice.
        if (sent) handoff::showMailHandedOff(recipients);
        auto self = weak.lock();
        if (self && error && self->presenter) self->presenter->presentMailViewController(*error);
    });
}
