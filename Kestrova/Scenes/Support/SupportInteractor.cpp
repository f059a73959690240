/*
 * Prepares the support mail and receives its outcome. The composer goes out through the presenter,
 * and when it finishes, closeHelpMail gets the result along with a closure that sends a failure
 * back by the same presenter.
 */
#include "Kestrova/Scenes/Support/SupportInteractor.h"

#include "Kestrova/Scenes/Support/SupportPresenter.h"
#include "Kestrova/UI/SupportMail.h"

// Asked once per interactor, as the member is const; mail set up later is noticed only by a new
// one.
SupportInteractor::SupportInteractor() : mailComposerCanSendEmail(ui::MailComposeViewController::canSendMail()) {}

void SupportInteractor::composeMailViewController() {
    if (!mailComposerCanSendEmail || !presenter) return;
    presenter->presentMailViewController(configureMailComposeViewController());
}

std::shared_ptr<ui::MailComposeViewController> SupportInteractor::configureMailComposeViewController() {
    return makeHelpMailComposer(platform::strongSelf(this));
}

void SupportInteractor::mailComposeControllerDidFinish(ui::MailComposeViewController& controller, Result result,
                                                       const std::optional<platform::Error>& error) {
    // Held weakly so that a late failure neither keeps the interactor alive nor reaches a
    // destroyed one.
    auto weak = platform::weakSelf(this);
    closeHelpMail(controller, result == Result::sent, error, [weak](const platform::Error& failure) {
        auto self = weak.lock();
        if (self && self->presenter) self->presenter->presentMailViewController(failure);
    });
}
