#pragma once
// The app's one in-memory store of what the data service reported about the signed-in user: the discovered
// accounts per mailbox address, the connected mailboxes, the breach alerts per mailbox and those chosen for the
// activity feed, the premium flag, the latest legal-document list, the profile update being prepared and the
// selections that scenes hand to each other. Every change of the accounts is announced with the in-process
// notification "In App Notification". It calls no service and stores nothing on disk.
//
// Lists and maps are handed out as copies; the records in them are shared. The store is written and read on the
// main thread (the login's update writes it from a queue the main thread waits on); the footprint scene's layout
// queue reads snapshots of the accounts taken on the main thread, never the store. Its state is kept under a lock
// all the same, and the breach lookups (`hasBreach`) never write to a record.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/BreachModels.h"
#include "Kestrova/Core/UserDefaultsBreachActivityStorage.h"
#include "Kestrova/Core/Models/CorvaneDomainCategory.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Kestrova/Core/Export.h"

class LegalPolicesResponseModel;

namespace testing {
// Puts a fresh store into the current session, premium flag and legal documents included, without announcing.
KESTROVA_APP_CORE_API void resetAccountManager();
}  // namespace testing

class Session;

class KESTROVA_APP_CORE_API AccountManager final : public BreachAlertSource {
public:
    enum class NotificationType { scannedAccountChanged };

    static AccountManager& sharedInstance();

    AccountManager(const AccountManager&) = delete;
    AccountManager& operator=(const AccountManager&) = delete;

    // Fields.
    std::int64_t breachCount() const override;
    void setBreachCount(std::int64_t breachCount);
    std::shared_ptr<BreachModel> firstBreach() const;
    void setFirstBreach(std::shared_ptr<BreachModel> breach);
    std::shared_ptr<BreachModel> selectedBreach() const;
    void setSelectedBreach(std::shared_ptr<BreachModel> breach);
    std::shared_ptr<AccountModel> selectedAccount() const;
    void setSelectedAccount(std::shared_ptr<AccountModel> account);
    std::vector<std::shared_ptr<BreachAccountsResponseModel>> breachedAccounts() const;
    // Every account of the latest accounts list, flat, those without a mailbox address included.
    std::vector<std::shared_ptr<AccountModel>> scannedAccounts() const;
    void setScannedAccounts(std::vector<std::shared_ptr<AccountModel>> accounts);
    UpdateUserRequestModel updateUserModel() const;
    void setUpdateUserModel(UpdateUserRequestModel model);
    bool isPremiumUser() const;
    void setIsPremiumUser(bool isPremiumUser);
    std::shared_ptr<LegalPolicesResponseModel> currentLegalPolicesResponseModel() const;
    void setCurrentLegalPolicesResponseModel(std::shared_ptr<LegalPolicesResponseModel> model);

    // Mailboxes.
    // Rebuilds the session's scan times and appends mailboxes whose id is not listed yet; a listed mailbox is
    // kept as first received. Elements that do not read as mailboxes are skipped.
    void setScannedAccountsAndConnectedEmails(const nlohmann::json& json);
    void addAccountToLastScanTimeDict(const EmailAccountsResponseModel& emailModel);
    std::vector<std::shared_ptr<EmailAccountsResponseModel>> getConnectedEmailAddressArray() const;
    void setConnectedEmailAddressArray(std::vector<std::shared_ptr<EmailAccountsResponseModel>> emails);
    int getConnectedEmailsWithReauthenticateStatus() const;
    bool hasFaultyConnectedAccounts() const;
    // The first mailbox at that address that must be signed in again.
    std::shared_ptr<EmailAccountsResponseModel> findEmailAccountWithEmailAddress(const std::string& emailAddress) const;
    // Removes the first listing of the address and its accounts, then announces.
    void removeConnectedEmail(const std::string& emailAddress);

    // Accounts.
    // Files the accounts by mailbox address (in the given order), then announces.
    void setScannedAccountsDict(const std::vector<std::shared_ptr<AccountModel>>& accounts);
    // One mailbox's accounts as filed; without an address every filed account sorted by name. Nothing when
    // there is none.
    std::optional<std::vector<std::shared_ptr<AccountModel>>> getScannedAccountsArray(
        const std::optional<std::string>& emailAddress = std::nullopt) const;
    std::optional<std::map<std::string, std::vector<std::shared_ptr<AccountModel>>>> getScannedAccounts(
        const std::optional<std::string>& emailAddress = std::nullopt) const;
    // Posts "In App Notification" synchronously on the calling thread.
    void notify(NotificationType type);
    void sortEmailAccounts();
    // The other accounts of the same domain category that have privacy-policy data, in list order; the given
    // account is left out by its name, so a differently named account of the same brand stays in. Always a list.
    std::optional<std::vector<std::shared_ptr<AccountModel>>> getRelatedAccounts(const AccountModel& account) const;
    // How many accounts of the latest list are of that domain category.
    int getAccountInfoCountBasedOn(CorvaneDomainCategory category) const;

    // Breaches.
    // Files the breaches of the reply's brand records per mailbox, replacing all earlier ones, then recounts
    // and sorts. Records and breaches that do not read are skipped.
    void setBreachedAccounts(const nlohmann::json& json);
    void setBreachedAccountsForEmailAccountEmail(const std::string& email,
                                                 std::vector<std::shared_ptr<BreachModel>> array);
    void setBreachedAccountsForEmailAccount(std::shared_ptr<BreachAccountsResponseModel> record);
    void sortBreachAccounts();
    // Every breach of the records, tagged with its mailbox address, sorted by name; nothing when there is none.
    std::optional<std::vector<std::shared_ptr<BreachModel>>> getAllBreachedAccounts() const override;
    std::optional<std::vector<std::shared_ptr<BreachModel>>> getBreachedAccountsArray(
        const std::optional<std::string>& emailAddress = std::nullopt) const;
    std::optional<std::map<std::string, std::vector<std::shared_ptr<BreachModel>>>> getBreachedAccounts(
        const std::optional<std::string>& emailAddress = std::nullopt) const;
    // Answered from an index kept with the filing, without touching any record.
    std::optional<FiledBreach> firstBreachForDomains(const std::vector<std::string>& domains) const override;
    std::optional<FiledBreach> firstBreachForDomainKeys(std::span<const DomainKey> keys,
                                                        const std::vector<std::string>& domains) const override;
    // Renewed by every filing operation and by the resets.
    std::uint64_t breachStamp() const override;
    // The breaches that entered the activity feed today, yesterday or before (by "Today", "Yesterday",
    // "Older"); breaches never stamped for the feed are in none. Nothing for another key.
    std::optional<std::vector<std::shared_ptr<BreachModel>>> getBreachesGroupedByTime(const std::string& key) const;
    // Chooses the newly detected breaches for the activity feed and stamps them with today's date.
    void setNewBreachesforActivity(const std::map<std::string, BreachModel::ActivityBreachModel>& newBreachesMap,
                                   BreachActivityStorage& storage = UserDefaultsBreachActivityStorage::shared());
    // Saves each breach's activity record (unseen, added today) with the user's records.
    void setDateForActivityFeed(const std::vector<std::shared_ptr<BreachModel>>& newBreaches,
                                BreachActivityStorage& storage = UserDefaultsBreachActivityStorage::shared());
    std::vector<std::shared_ptr<BreachModel>> getNewBreachesForActivity() const;

    // The sign-out reset: empties the accounts, mailboxes and breaches and the selections, then announces. The
    // premium flag, the legal-document list and the profile update stay.
    void cleanAllValues();

private:
    // Only the session makes the store; it is the session's own (Session.h).
    friend class Session;
    friend void testing::resetAccountManager();
    AccountManager() = default;

    void setBreachCountAndFirstBreachLocked();
    void sortBreachAccountsLocked();
    void rebuildBreachIndexLocked();
    std::vector<std::shared_ptr<BreachModel>> allBreachesLocked() const;

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::shared_ptr<BreachModel>>> breachedAccountsDict_;
    std::map<std::string, std::vector<std::shared_ptr<AccountModel>>> scannedAccountsDict_;
    std::vector<std::shared_ptr<EmailAccountsResponseModel>> connectedEmailAddressArray_;
    std::vector<std::shared_ptr<BreachModel>> newBreachesForActivity_;
    std::int64_t breachCount_ = 0;
    std::shared_ptr<BreachModel> firstBreach_;
    std::shared_ptr<BreachModel> selectedBreach_;
    std::shared_ptr<AccountModel> selectedAccount_;
    std::vector<std::shared_ptr<BreachAccountsResponseModel>> breachedAccounts_;
    std::vector<std::shared_ptr<AccountModel>> scannedAccounts_;
    UpdateUserRequestModel updateUserModel_;
    bool isPremiumUser_ = false;
    std::shared_ptr<LegalPolicesResponseModel> currentLegalPolicesResponseModel_;

    // Every filed breach in the order getAllBreachedAccounts() gives, with its mailbox, and by domain key the
    // position of the domain's first breach there, plus one (0 where a domain has none; keys past the end have
    // none either). A flat table rather than a map: a link then costs an array read per domain. Rebuilt by
    // every filing operation.
    std::vector<FiledBreach> sortedBreaches_;
    std::vector<std::uint32_t> firstBreachByKey_;
    std::optional<FiledBreach> firstBreachForKeysLocked(std::span<const DomainKey> keys) const;
    // Written under the lock with the index; read without it.
    std::atomic<std::uint64_t> breachStamp_{0};
};

KESTROVA_APP_CORE_API std::string toString(AccountManager::NotificationType type);
template <>
KESTROVA_APP_CORE_API std::optional<AccountManager::NotificationType> fromString<AccountManager::NotificationType>(
    std::string_view text);
