/*
 * Forwards the scene's requests: conversions and favourite changes share one worker, and
 * reconnects go to the mail-provider handler chosen last. setupEmailProvider has to run before
 * handleReconnect, which does nothing while no handler is set.
 */
#include "Kestrova/Scenes/FootprintScene/FootprintInteractor.h"

#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"

// The conversion asks for the worker on the layout queue while a favourite change may ask on the main thread.
FootprintWorker& FootprintInteractor::worker() {
    // The lock covers the check and the creation together, so two threads asking at once get the
    // same worker. It guards the pointer only and is released before the caller uses the worker.
    std::lock_guard lock(workerMutex_);
    if (!worker_) worker_ = std::make_shared<FootprintWorker>();
    return *worker_;
}

void FootprintInteractor::setWorker(std::shared_ptr<FootprintWorker> worker) {
    std::lock_guard lock(workerMutex_);
    worker_ = std::move(worker);
}

std::vector<viz::VizUserAccount> FootprintInteractor::performAccountConversion(
    const std::vector<FootprintAccountSnapshot>& accounts) {
    return worker().convertAccounts(accounts);
}

void FootprintInteractor::setupEmailProvider(const std::string& provider) {
    auto known = fromString<EmailProvider>(provider);
    if (!known) return;
    emailProviderHelper = EmailProviderFactory::getEmailProvider(*known);
}

void FootprintInteractor::handleReconnect(const std::shared_ptr<ui::ViewController>& viewController,
                                          const std::string& mailbox) {
    if (!emailProviderHelper) return;
    // The empty callback ignores the model that the sign-in hands back.
    emailProviderHelper->performSignInForMailbox(mailbox, viewController, [](const EmailProviderModel&) {});
}

void FootprintInteractor::changeFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite) {
    worker().changeAccountFavoriteStatus(accountDetails, isFavorite);
}
