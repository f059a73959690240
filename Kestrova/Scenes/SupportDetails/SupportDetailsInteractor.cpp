/*
 * Starts the support mail and reports its failure: the composer goes out through the presenter,
 * and the result comes back through the delegate callback.
 */
#include "Kestrova/Scenes/SupportDetails/SupportDetailsInteractor.h"

#include "Kestrova/Scenes/SupportDetails/SupportDetailsPresenter.h"
#include "Kestrova/UI/SupportMail.h"

SupportDetailsInteractor::SupportDetailsInteractor()
    : mailComposerCanSendEmail(ui::MailComposeViewController::canSendMail()) {}

void SupportDetailsInteractor::composeMailViewController() {
    if (!mailComposerCanSendEmail || !presenter) return;
    presenter->presentMailViewController(configureMailComposeViewController());
}

std::shared_ptr<ui::MailComposeViewController> SupportDetailsInteractor::configureMailComposeViewController() {
    return makeHelpMailComposer(platform::strongSelf(this));
}

void SupportDetailsInteractor::mailComposeControllerDidFinish(ui::MailComposeViewController& controller, Result result,
                                                              const std::optional<platform::Error>& error) {
    // The failure handler holds the interactor weakly, so a pending one does not keep it alive,
    // and it does nothing once the interactor or presenter is gone. Any result other than
    // Result::sent is passed on as false.
    auto weak = platform::weakSelf(this);
    closeHelpMail(controller, result == Result::sent, error, [weak](const platform::Error& failure) {
        auto self = weak.lock();
        if (self && self->presenter) self->presenter->presentMailViewController(failure);
    });
}
