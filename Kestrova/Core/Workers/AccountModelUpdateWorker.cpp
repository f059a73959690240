/*
 * Collects account updates and posts them to the service in one call. An entry carries the session
 * it was added in and a serial number: the session keeps updates from being sent under a later
 * login, and the serial tells which entries a reply covers. Entries leave the list when a post
 * succeeds, when they are removed by account id, or when their session has ended.
 */
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/Console.h"

AccountModelUpdateWorker& AccountModelUpdateWorker::sharedInstance() {
    // Allocated once and never deleted, so a reply handler can still reach the worker through
    // sharedInstance() however late it runs.
    static AccountModelUpdateWorker* worker = new AccountModelUpdateWorker();
    return *worker;
}

std::vector<AccountModelUpdateRequestModel> AccountModelUpdateWorker::accountsToUpdate() const {
    std::vector<AccountModelUpdateRequestModel> updates;
    for (const auto& pending : accountsToUpdate_) updates.push_back(pending.update);
    return updates;
}

void AccountModelUpdateWorker::addToAccountsToUpdate(const AccountModelUpdateRequestModel& accountUpdateRequestModel) {
    // Ended sessions go first; otherwise a leftover entry for the same account could make the new
    // update look already held.
    dropEndedSessions();
    bool held = std::any_of(accountsToUpdate_.begin(), accountsToUpdate_.end(), [&](const Pending& pending) {
        return pending.update.subscriberAccountId == accountUpdateRequestModel.subscriberAccountId &&
               pending.update.newAccount == accountUpdateRequestModel.newAccount;
    });
    if (held) return;
    accountsToUpdate_.push_back(
        {accountUpdateRequestModel, UserKeychainStorageWorker::sessionGeneration(), nextSerial_++});
}

void AccountModelUpdateWorker::removeFromAccountsToUpdate(
    const AccountModelUpdateRequestModel& accountUpdateRequestModel) {
    // Matches on the account id alone, unlike the duplicate test when adding, so entries for one
    // account that differ in newAccount all go together.
    std::erase_if(accountsToUpdate_, [&](const Pending& pending) {
        return pending.update.subscriberAccountId == accountUpdateRequestModel.subscriberAccountId;
    });
}

void AccountModelUpdateWorker::postAccountModelUpdate() {
    dropEndedSessions();
    if (accountsToUpdate_.empty()) return;
    std::vector<AccountModelUpdateRequestModel> body;
    std::vector<std::uint64_t> sent;
    for (const auto& pending : accountsToUpdate_) {
        body.push_back(pending.update);
        // Serials identify the exact entries sent. If 4 and 5 are posted and 6 is added meanwhile,
        // the reply erases 4 and 5 and leaves 6, even when 6 concerns the same account.
        sent.push_back(pending.serial);
    }
    Messaging::instance()->updateAccountsStatusPost(
        body,
        [sent](ServiceJSON reply) {
            AccountModelUpdateResponseModel outcome(std::move(reply), true, std::nullopt, std::nullopt);
            platform::consoleLine(outcome.jsonResponse ? outcome.jsonResponse->dump() : "nil");
            // Updates added while the call was out were not in it, so they stay for the next call.
            std::erase_if(sharedInstance().accountsToUpdate_, [&](const Pending& pending) {
                return std::find(sent.begin(), sent.end(), pending.serial) != sent.end();
            });
        },
        [](std::optional<platform::Error> error) {
            // A failed call erases nothing, so the entries go out again with the next post of the
            // same session.
            AccountModelUpdateResponseModel outcome(std::nullopt, false, std::move(error), std::nullopt);
            platform::consoleLine(outcome.error ? outcome.error->localizedDescription : "nil");
        });
}

void AccountModelUpdateWorker::dropEndedSessions() {
    const auto current = UserKeychainStorageWorker::sessionGeneration();
    std::erase_if(accountsToUpdate_, [current](const Pending& pending) { return pending.session != current; });
}

namespace testing {
void resetAccountModelUpdateWorker() {
    auto& worker = AccountModelUpdateWorker::sharedInstance();
    // accountsToUpdate() returns a copy, so removing entries does not disturb the loop.
    for (const auto& update : worker.accountsToUpdate()) worker.removeFromAccountsToUpdate(update);
}
}  // namespace testing
