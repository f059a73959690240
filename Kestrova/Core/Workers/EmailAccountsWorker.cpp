/*
 * Requests the connected mailboxes in two ways that share one stored change hash. The foreground
 * request copies the reply into the app's state and stores its hash, so a later background check
 * that receives the same hash stays silent. The background check leaves the mailbox list and limit
 * alone, stores a changed hash and raises notices. Its background task stays open from before the
 * request until either callback runs.
 */
#include "Kestrova/Core/Workers/EmailAccountsWorker.h"

#include <algorithm>
#include <climits>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/BackgroundChecks.h"
#include "Platform/Core/Console.h"

namespace {

// Gives null for a missing member or one that is not text. The pointer refers into `object`, so it
// is valid only while that object lives unchanged.
const nlohmann::json* textMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? &*found : nullptr;
}

// An entry that is not an object, or has no status text, counts as not needing a new sign-in, so
// one malformed entry does not disturb the count of the others.
bool needsSignInAgain(const nlohmann::json& mailbox) {
    if (!mailbox.is_object()) return false;
    const auto* status = textMember(mailbox, "status");
    return status && status->get<std::string>() == CONNECTED_EMAIL_STATUS_REAUTHENTICATE;
}

}  // namespace

void EmailAccountsWorker::getEmailAccounts(
    std::function<void(bool isSuccess, std::optional<platform::Error> error)> closure) {
    Messaging::instance()->emailAccountsGet(
        [closure](const std::optional<EmailAccountsListResponseModel>& reply) {
            if (reply) {
                // Each part of the reply is applied on its own: a missing one leaves the value
                // already stored as it was.
                if (reply->maxAccountsAllowed) {
                    GlobalVariables::maxAccountsAllowed() = *reply->maxAccountsAllowed;
                    // The premium flag counts only beside the limit it comes with.
                    if (reply->isPremium) AccountManager::sharedInstance().setIsPremiumUser(*reply->isPremium);
                    platform::consoleLine("Max connected emails allowed:  " +
                                          std::to_string(GlobalVariables::maxAccountsAllowed()));
                }
                if (const auto& mailboxes = reply->emailAccounts) {
                    GlobalVariables::failedAccountsCount() =
                        static_cast<int>(std::count_if(mailboxes->begin(), mailboxes->end(), needsSignInAgain));
                    AccountManager::sharedInstance().setScannedAccountsAndConnectedEmails(*mailboxes);
                    platform::consoleLine("Connected Emails:  " + mailboxes->dump());
                }
                if (reply->hashCode) saveHashCodeToUserDefaults(*reply->hashCode);
            }
            closure(true, std::nullopt);
        },
        [closure](std::optional<platform::Error> error) { closure(false, std::move(error)); });
}

void EmailAccountsWorker::fetchEmailAccountsWhileInBackground(std::function<void(bool isSuccess)> closure) {
    // The callbacks capture this identifier by value, because a later check may overwrite
    // `backgroundTask` before they run.
    auto task = BackgroundChecks::beginTask(backgroundTask);
    Messaging::instance()->emailAccountsGet(
        [closure, task](const std::optional<EmailAccountsListResponseModel>& reply) {
            // Ending the task comes first, so that the early return below cannot leave it open.
            BackgroundChecks::endTask(task, backgroundTask);
            if (!reply) return;
            const auto& mailboxes = reply->emailAccounts;
            // The hash comparison must stay last, since it also stores the new hash. A reply
            // without a mailbox list stops before it, and the change is still noticed at a later
            // fetch.
            if (reply->hashCode && mailboxes && checkForChangesInHash(*reply->hashCode)) {
                auto failed = std::count_if(mailboxes->begin(), mailboxes->end(), needsSignInAgain);
                // Three mailboxes with one to sign in again give a single notice, for that
                // mailbox; with none, or with an empty list, the general notice goes out instead.
                if (failed == 0) {
                    BackgroundChecks::raiseNotice(localizedString("QK_User_Accounts_Notification"), DeeplinkUrl::login);
                } else {
                    for (const auto& mailbox : *mailboxes) {
                        if (!needsSignInAgain(mailbox)) continue;
                        const auto* address = textMember(mailbox, "emailAddress");
                        // The notice text names the address, so a mailbox without one is passed
                        // over.
                        if (!address) continue;
                        BackgroundChecks::raiseNotice(
                            localizedString("QK_User_Accounts_Fail_Notification", "", address->get<std::string>()),
                            DeeplinkUrl::login);
                    }
                }
            }
            if (closure) closure(true);
        },
        [closure, task](const std::optional<platform::Error>&) {
            BackgroundChecks::endTask(task, backgroundTask);
            if (closure) closure(false);
        });
}

bool EmailAccountsWorker::checkForChangesInHash(const std::string& hash) {
    if (UserDefaultsHelper::getEmailUserAccountHash() == hash) return false;
    saveHashCodeToUserDefaults(hash);
    return true;
}

void EmailAccountsWorker::saveHashCodeToUserDefaults(const std::optional<std::string>& hash) {
    if (hash) UserDefaultsHelper::saveEmailUserAccountHash(*hash);
}

// The first argument is copied, so it still equals the slot when endTask() compares them, and the
// slot is cleared.
void EmailAccountsWorker::endBackgroundTask() { BackgroundChecks::endTask(backgroundTask, backgroundTask); }
