/*
 * Passes the page's requests to the worker and the outcomes to the presenter. A favourite tap goes
 * to both; the worker then answers through the two delegate methods, which present the flag the
 * account itself holds.
 */
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsInteractor.h"

#include <utility>

#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Core/Factory.h"

std::shared_ptr<AccountDetailsInteractor> AccountDetailsInteractor::create() {
    return platform::Factory::make<AccountDetailsInteractor>();
}

void AccountDetailsInteractor::setup() { setWorker(AccountDetailsWorker::create()); }

void AccountDetailsInteractor::setWorker(std::shared_ptr<AccountDetailsWorker> worker) {
    worker_ = std::move(worker);
    // shared_from_this needs an owning shared_ptr, so the constructor cannot do this. A null
    // worker is accepted: later requests are then not sent, though the star still changes.
    if (worker_) worker_->workerDelegate = std::static_pointer_cast<AccountDetailsInteractor>(shared_from_this());
}

void AccountDetailsInteractor::changeFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails,
                                                    bool isFavorite) {
    if (worker_) worker_->changeAccountFavoriteStatus(accountDetails, isFavorite);
    if (presenter) presenter->presentIsFavorite(isFavorite);
}

void AccountDetailsInteractor::addToChangeNewStatus(const std::shared_ptr<AccountModel>& accountDetails) {
    if (worker_ && accountDetails) worker_->addAccountToChangeNewStatus(*accountDetails);
}

void AccountDetailsInteractor::favoriteAccountFails(const std::optional<platform::Error>& error,
                                                    const std::shared_ptr<AccountModel>& accountModel) {
    if (!presenter) return;
    // The star is put back before the message appears. A missing account or an unset flag counts
    // as not a favourite.
    presenter->presentIsFavorite(accountModel && accountModel->isFavorite.value_or(false));
    presenter->presentFavoriteAccountFailed(error);
}

void AccountDetailsInteractor::favoriteAccountSuccess(const std::shared_ptr<AccountModel>& accountModel) {
    if (presenter) presenter->presentIsFavorite(accountModel && accountModel->isFavorite.value_or(false));
}
