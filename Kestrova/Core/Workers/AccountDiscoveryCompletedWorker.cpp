/*
 * Fetches the user's discovered accounts through one messaging call, used in two ways. The
 * foreground request builds the account list from the reply's brand details, feeds the shared
 * account store and saves the reply's hash. The background check reads just the hash and raises a
 * notice when it differs from the saved one. Both paths write the same stored hash, so accounts
 * already fetched in the foreground do not raise a notice later.
 */
#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/UserDefaultsBreachActivityStorage.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/BackgroundChecks.h"

void AccountDiscoveryCompletedWorker::getAccountDiscoveryResults(
    std::function<void(AccountDiscoveryResponseModel response)> closure) {
    Messaging::instance()->userAccountsGet(
        [closure](const std::optional<UserAccountsResponseModel>& reply) {
            AccountDiscoveryResponseModel answer;
            WSResponseModel outcome{std::nullopt, std::nullopt, false};
            // All three parts are needed. If one is absent, the caller still gets an answer, with
            // isSuccess false and no error set.
            if (reply && reply->accounts && reply->brandDetails) {
                answer = *reply->accounts;
                if (reply->hashCode) saveHashCodeToUserDefaults(*reply->hashCode);
                const auto& brands = reply->brandDetails->json();
                outcome.isSuccess = true;
                // Starts from an empty list, so a reply without usable brands gives a list with no
                // entries rather than an absent one.
                answer.accountModelsArray = std::vector<std::shared_ptr<AccountModel>>{};
                auto& store = AccountManager::sharedInstance();
                auto newBreaches =
                    BreachModel::checkForNewBreachesSinceLastLogin(brands, UserDefaultsBreachActivityStorage::shared());
                // Both store calls come before the loop, which hands this same store to each
                // account's update; placed after it, the updates would run on a store not yet
                // given this reply's breaches.
                store.setBreachedAccounts(brands);
                store.setNewBreachesforActivity(newBreaches);
                for (const auto& element : brands) {
                    if (!element.is_object()) continue;
                    auto account = AccountModel::decode(element);
                    // An entry that is no object or does not decode is skipped without failing the
                    // reply, so the list can be shorter than the brand details.
                    if (!account) continue;
                    (*account)->updateAccountModel(store);
                    answer.accountModelsArray->push_back(*account);
                }
                KestrovaManager::lastLoginDate() = answer.lastLoginTime;
            }
            answer.wsResponseModel = outcome;
            closure(answer);
        },
        [closure](std::optional<platform::Error> error) {
            AccountDiscoveryResponseModel answer;
            answer.wsResponseModel = WSResponseModel{std::nullopt, std::move(error), false};
            closure(answer);
        });
}

void AccountDiscoveryCompletedWorker::fetchUserAccountsWhileInBackground(std::function<void(bool isSuccess)> closure) {
    auto task = BackgroundChecks::beginTask(backgroundTask);
    Messaging::instance()->userAccountsGet(
        [closure, task](const std::optional<UserAccountsResponseModel>& reply) {
            // The task is ended before the reply is looked at, so the early return for an absent
            // reply does not leave it running. Its id was captured by value and stays the one this
            // call began.
            BackgroundChecks::endTask(task, backgroundTask);
            if (!reply) return;
            // The check also stores the new hash, so the same hash raises no second notice on the
            // next fetch.
            if (reply->hashCode && checkForChangesInHash(*reply->hashCode)) {
                BackgroundChecks::raiseNotice(
                    localizedString("QK_User_Accounts_Notification", "Your inbox has been synced."),
                    DeeplinkUrl::login);
            }
            if (closure) closure(true);
        },
        [closure, task](const std::optional<platform::Error>&) {
            BackgroundChecks::endTask(task, backgroundTask);
            if (closure) closure(false);
        });
}

bool AccountDiscoveryCompletedWorker::checkForChangesInHash(const std::string& hash) {
    // An absent stored hash compares unequal to any text, so the first hash counts as a change.
    if (UserDefaultsHelper::getUserAccountHash() == hash) return false;
    saveHashCodeToUserDefaults(hash);
    return true;
}

void AccountDiscoveryCompletedWorker::saveHashCodeToUserDefaults(const std::string& hash) {
    UserDefaultsHelper::saveUserAccountsHash(hash);
}

void AccountDiscoveryCompletedWorker::endBackgroundTask() { BackgroundChecks::endTask(backgroundTask, backgroundTask); }
