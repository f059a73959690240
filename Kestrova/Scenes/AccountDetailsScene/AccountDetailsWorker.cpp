/*
 * Changes an account's favourite flag ahead of the service's answer and builds the requests that
 * carry account changes. A favourite change runs from changeAccountFavoriteStatus to the favourite
 * worker, and its answer comes back through resultsOfFavoriteAccount, which keeps or restores the
 * flag on the main queue. The account object is shared with other holders, so each write to its
 * flag is paired with a scannedAccountChanged notification.
 */
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsWorker.h"

#include <utility>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Core/Workers/FavoriteAccountWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Dispatch/DispatchQueue.h"

std::shared_ptr<AccountDetailsWorker> AccountDetailsWorker::create() {
    return platform::Factory::make<AccountDetailsWorker>();
}

// Fetched on first use, so a worker put in through the setter beforehand is used and the shared
// instance is never asked for.
std::shared_ptr<FavoriteAccountWorker> AccountDetailsWorker::favoriteAccountWorker() {
    if (!favoriteAccountWorker_) favoriteAccountWorker_ = FavoriteAccountWorker::sharedInstance();
    return favoriteAccountWorker_;
}

void AccountDetailsWorker::setFavoriteAccountWorker(std::shared_ptr<FavoriteAccountWorker> worker) {
    favoriteAccountWorker_ = std::move(worker);
}

void AccountDetailsWorker::changeAccountFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails,
                                                       bool isFavorite) {
    if (!accountDetails) return;
    auto request = getFavoriteAccountChangeRequestModel(*accountDetails, isFavorite);
    // Leaving here, before the flag is touched, means that a change with no request needs no
    // undoing.
    if (!request) return;
    // Fixed before the account changes, so each change can be undone to what it replaced.
    auto previous = isFavoriteLastKnownStatus_ ? isFavoriteLastKnownStatus_ : accountDetails->isFavorite;
    accountDetails->isFavorite = isFavorite;
    AccountManager::sharedInstance().notify(AccountManager::NotificationType::scannedAccountChanged);
    // The callback holds this worker weakly, so a pending request does not keep it alive, but
    // holds the account strongly so that the flag can still be restored.
    favoriteAccountWorker()->postFavoriteAccount(
        *request, [weak = platform::weakSelf(this), accountDetails, isFavorite,
                   previous](const FavoriteAccountChangeResponseModel& results) {
            if (auto self = weak.lock()) {
                self->resultsOfFavoriteAccount(results, accountDetails, isFavorite, previous);
                return;
            }
            // The page has gone, but a rejected change must still leave the shared account as it was.
            if (results.isSuccess.value_or(false)) return;
            // The write and the notification move to the main queue, as in
            // resultsOfFavoriteAccount, and capture nothing of the worker, which no longer exists.
            platform::DispatchQueue::main().async([accountDetails, previous] {
                accountDetails->isFavorite = previous;
                AccountManager::sharedInstance().notify(AccountManager::NotificationType::scannedAccountChanged);
            });
        });
}

void AccountDetailsWorker::resultsOfFavoriteAccount(const FavoriteAccountChangeResponseModel& results,
                                                    const std::shared_ptr<AccountModel>& accountDetails,
                                                    bool isFavorite, std::optional<bool> isFavoritePreviousStatus) {
    platform::DispatchQueue::main().async(
        [weak = platform::weakSelf(this), results, accountDetails, isFavorite, isFavoritePreviousStatus] {
            // Locked again here because the worker may have gone while this block was queued. Only
            // the delegate and the last known status need it; the rollback below runs either way.
            auto self = weak.lock();
            if (results.isSuccess.value_or(false)) {
                if (!self) return;
                // Later changes roll back to this value: once true has been accepted, a rejected
                // change to false puts the flag back to true.
                self->isFavoriteLastKnownStatus_ = isFavorite;
                if (auto delegate = self->workerDelegate.lock()) delegate->favoriteAccountSuccess(accountDetails);
                return;
            }
            // Restored before the delegate and the observers are told, so both read the old flag.
            // It may be restored to unset, since the previous value is optional.
            accountDetails->isFavorite = isFavoritePreviousStatus;
            if (self)
                if (auto delegate = self->workerDelegate.lock())
                    delegate->favoriteAccountFails(results.error, accountDetails);
            AccountManager::sharedInstance().notify(AccountManager::NotificationType::scannedAccountChanged);
        });
}

std::optional<FavoriteAccountChangeRequestModel> AccountDetailsWorker::getFavoriteAccountChangeRequestModel(
    const AccountModel& account, bool isFavorite) const {
    FavoriteAccountChangeRequestModel request;
    request.subscriberAccountId = account.subscriberAccountId;
    request.setIsFavorite(isFavorite);
    return request;
}

void AccountDetailsWorker::addAccountToChangeNewStatus(const AccountModel& accountDetails) {
    if (auto update = getAccountUpdateRequestModelChangingStatus(accountDetails))
        AccountModelUpdateWorker::sharedInstance().addToAccountsToUpdate(*update);
}

std::optional<AccountModelUpdateRequestModel> AccountDetailsWorker::getAccountUpdateRequestModelChangingStatus(
    const AccountModel& account) const {
    AccountModelUpdateRequestModel update;
    // Sends the opposite of the current flag, so an account marked new (true) goes out with
    // newAccount false. With no flag set, newAccount is left untouched. The account itself is not
    // changed here.
    if (account.isNew()) update.newAccount = !*account.isNew();
    update.subscriberAccountId = account.subscriberAccountId;
    return update;
}
