#include "Kestrova/Scenes/SupportDetails/SupportDetailsInteractor.h"

#include "Kestrova/Scenes/SupportDetails/SupportDetailsPresenter.h"
#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/Extensions/PlainStringExtensions.h"
#include "Kestrova/Shared/SupportMail.h"

namespace {
constexpr int supportLineBreaks = 8;
}  // namespace

SupportDetailsInteractor::SupportDetailsInteractor()
    : mailComposerCanSendEmail(ui::MailComposeViewController::canSendMail()) {}

void SupportDetailsInteractor::composeMailViewController() {
    if (!mailComposerCanSendEmail || !presenter) return;
    presenter->presentMailViewController(configureMailComposeViewController());
}

std::shared_ptr<ui::MailComposeViewController> SupportDetailsInteractor::configureMailComposeViewController() {
    return makeSupportMailComposer(
        SUPPORT_EMAIL_SUBJECT,
        supportMailBody(localizedString("QK_Support_FAQ_Mail_Body_HeadLine", "MailBody HeadLine"), supportLineBreaks),
        platform::strongSelf(this));
}

void SupportDetailsInteractor::mailComposeControllerDidFinish(ui::MailComposeViewController& controller, Result,
                                                              const std::optional<platform::Error>& error) {
    auto weak = platform::weakSelf(this);
    controller.dismiss(true, [weak, error] {
        auto self = weak.lock();
        if (self && error && self->presenter) self->presenter->presentMailViewController(*error);
    });
}
