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

const nlohmann::json* accountsReplyObject(const std::optional<MessagingReply>& reply) {
    const auto* json = reply ? reply->json() : nullptr;
    return json && json->is_object() ? json : nullptr;
}

const nlohmann::json* textMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? &*found : nullptr;
}

bool needsSignInAgain(const nlohmann::json& mailbox) {
    if (!mailbox.is_object()) return false;
    const auto* status = textMember(mailbox, "status");
    return status && status->get<std::string>() == CONNECTED_EMAIL_STATUS_REAUTHENTICATE;
}

int clampedInt(const nlohmann::json& number) {
    if (number.is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(number.get<std::uint64_t>(), INT_MAX));
    return static_cast<int>(std::clamp<std::int64_t>(number.get<std::int64_t>(), INT_MIN, INT_MAX));
}

}  // namespace

void EmailAccountsWorker::getEmailAccounts(
    std::function<void(bool isSuccess, std::optional<platform::Error> error)> closure) {
    Messaging::instance()->emailAccountsGet(
        [closure](const std::optional<MessagingReply>& reply) {
            if (const auto* object = accountsReplyObject(reply)) {
                auto limit = object->find("maxAccountsAllowed");
                if (limit != object->end() && limit->is_number_integer()) {
                    GlobalVariables::maxAccountsAllowed() = clampedInt(*limit);
                    auto premium = object->find("isPremium");
                    if (premium != object->end() && premium->is_boolean()) {
                        AccountManager::sharedInstance().setIsPremiumUser(premium->get<bool>());
                    }
                    platform::consoleLine("Max connected emails allowed:  " +
                                          std::to_string(GlobalVariables::maxAccountsAllowed()));
                }
                auto mailboxes = object->find("emailAccounts");
                if (mailboxes != object->end() && mailboxes->is_array()) {
                    GlobalVariables::failedAccountsCount() =
                        static_cast<int>(std::count_if(mailboxes->begin(), mailboxes->end(), needsSignInAgain));
                    AccountManager::sharedInstance().setScannedAccountsAndConnectedEmails(*mailboxes);
                    platform::consoleLine("Connected Emails:  " + mailboxes->dump());
                }
                if (const auto* hash = textMember(*object, "hashCode")) saveHashCodeToUserDefaults(hash->get<std::string>());
            }
            closure(true, std::nullopt);
        },
        [closure](std::optional<platform::Error> error) { closure(false, std::move(error)); });
}

void EmailAccountsWorker::fetchEmailAccountsWhileInBackground(std::function<void(bool isSuccess)> closure) {
    auto task = BackgroundChecks::beginTask(backgroundTask);
    Messaging::instance()->emailAccountsGet(
        [closure, task](const std::optional<MessagingReply>& reply) {
            BackgroundChecks::endTask(task, backgroundTask);
            const auto* object = accountsReplyObject(reply);
            if (!object) return;
            const auto* hash = textMember(*object, "hashCode");
            auto mailboxes = object->find("emailAccounts");
            if (hash && mailboxes != object->end() && mailboxes->is_array() &&
                checkForChangesInHash(hash->get<std::string>())) {
                auto failed = std::count_if(mailboxes->begin(), mailboxes->end(), needsSignInAgain);
                if (failed == 0) {
                    BackgroundChecks::raiseNotice(localizedString("QK_User_Accounts_Notification"), DeeplinkUrl::login);
                } else {
                    for (const auto& mailbox : *mailboxes) {
                        if (!needsSignInAgain(mailbox)) continue;
                        const auto* address = textMember(mailbox, "emailAddress");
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

void EmailAccountsWorker::endBackgroundTask() { BackgroundChecks::endTask(backgroundTask, backgroundTask); }
