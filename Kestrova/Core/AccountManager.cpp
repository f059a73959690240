/*
 * Keeps the user's accounts, mailboxes and breaches in memory and answers lookups on them.
 * Breaches live in two shapes, a map by mailbox address and a list of records; each filing method
 * changes one or both, then recounts, sorts and rebuilds the lookup index, in that order and under
 * one lock. Methods ending in "Locked" expect the caller to hold mutex_, which is not recursive,
 * so calling a public locking method while holding it would deadlock. For the same reason account
 * changes are announced only after the lock is released.
 */
#include "Kestrova/Core/AccountManager.h"

#include <algorithm>
#include <limits>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/DateExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Session.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Models/AccountModelExtensions.h"
#include "Platform/Core/Console.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Text/Locale.h"
#include "Platform/Time/Calendar.h"
#include "Platform/Time/DateFormatter.h"

namespace {
// Ascending by name, a missing name as the empty text, by the names' code points (case-sensitive, no locale).
bool nameOrder(const std::optional<std::string>& left, const std::optional<std::string>& right) {
    // Kept static so that a sort does not build a new empty string for each comparison.
    static const std::string none;
    // Bytes compare as unsigned values, which for UTF-8 is code point order: "Zed" comes before
    // "apple", and a missing name comes before both.
    return left.value_or(none) < right.value_or(none);
}

// Stable, so breaches with equal names keep the order in which they were filed. The pointers are
// followed unchecked, so the list must hold no null.
void sortBreaches(std::vector<std::shared_ptr<BreachModel>>& breaches) {
    std::stable_sort(breaches.begin(), breaches.end(), [](const auto& left, const auto& right) {
        return nameOrder(left->breachName, right->breachName);
    });
}

// Same order and same non-null rule as for breaches, but keyed on the account's friendly name.
void sortAccounts(std::vector<std::shared_ptr<AccountModel>>& accounts) {
    std::stable_sort(accounts.begin(), accounts.end(), [](const auto& left, const auto& right) {
        return nameOrder(left->friendlyName, right->friendlyName);
    });
}

// Stands in for a domain that has no key. As the largest value it fails the size check in
// firstBreachForKeysLocked and is skipped there.
constexpr DomainKey noDomainKey = std::numeric_limits<DomainKey>::max();

// The map handed to setNewBreachesforActivity is keyed by brand id in decimal text, so id 42 is
// looked up as "42".
std::string brandIdText(std::int64_t brandId) { return std::to_string(brandId); }

// Stamps name one filing of one store, so they come from one counter for all stores.
std::uint64_t nextBreachStamp() {
    // Relaxed order is enough here, as only the uniqueness of the number matters; the ordering
    // with the index comes from the store into breachStamp_. The first stamp given out is 1, which
    // leaves 0 to a store whose index was never built.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

// The argument is ignored because there is only one kind. A second kind needs a case here and in
// fromString, with the same text in both.
std::string toString(AccountManager::NotificationType) { return "scannedAccountChanged"; }

// The inverse of toString, for reading the type back from its text. The match is exact, and
// unknown text gives nothing rather than a default.
template <>
std::optional<AccountManager::NotificationType> fromString<AccountManager::NotificationType>(std::string_view text) {
    if (text == "scannedAccountChanged") return AccountManager::NotificationType::scannedAccountChanged;
    return std::nullopt;
}

// Looks the store up in the current session on each call. Call it again rather than keeping the
// reference: sign-out replaces the session, and a kept reference would not follow.
AccountManager& AccountManager::sharedInstance() { return Session::current().accounts(); }

std::int64_t AccountManager::breachCount() const {
    std::lock_guard lock(mutex_);
    return breachCount_;
}

// Holds only until the next breach filing, which recounts from the records and overwrites this
// value.
void AccountManager::setBreachCount(std::int64_t breachCount) {
    std::lock_guard lock(mutex_);
    breachCount_ = breachCount;
}

std::shared_ptr<BreachModel> AccountManager::firstBreach() const {
    std::lock_guard lock(mutex_);
    return firstBreach_;
}

// Setting null lets the next filing choose a first breach again; a value set here is otherwise
// kept by later filings.
void AccountManager::setFirstBreach(std::shared_ptr<BreachModel> breach) {
    std::lock_guard lock(mutex_);
    firstBreach_ = std::move(breach);
}

std::shared_ptr<BreachModel> AccountManager::selectedBreach() const {
    std::lock_guard lock(mutex_);
    return selectedBreach_;
}

void AccountManager::setSelectedBreach(std::shared_ptr<BreachModel> breach) {
    std::lock_guard lock(mutex_);
    selectedBreach_ = std::move(breach);
}

std::shared_ptr<AccountModel> AccountManager::selectedAccount() const {
    std::lock_guard lock(mutex_);
    return selectedAccount_;
}

void AccountManager::setSelectedAccount(std::shared_ptr<AccountModel> account) {
    std::lock_guard lock(mutex_);
    selectedAccount_ = std::move(account);
}

// The vector is a copy but the records are shared, and sorting reorders a record's breach list in
// place. A caller holding an earlier copy therefore sees later sorts.
std::vector<std::shared_ptr<BreachAccountsResponseModel>> AccountManager::breachedAccounts() const {
    std::lock_guard lock(mutex_);
    return breachedAccounts_;
}

std::vector<std::shared_ptr<AccountModel>> AccountManager::scannedAccounts() const {
    std::lock_guard lock(mutex_);
    return scannedAccounts_;
}

// Replaces the flat list only: the accounts filed by mailbox stay as they are and nothing is
// announced. Entries must not be null, since getRelatedAccounts and getAccountInfoCountBasedOn
// follow them unchecked.
void AccountManager::setScannedAccounts(std::vector<std::shared_ptr<AccountModel>> accounts) {
    std::lock_guard lock(mutex_);
    scannedAccounts_ = std::move(accounts);
}

UpdateUserRequestModel AccountManager::updateUserModel() const {
    std::lock_guard lock(mutex_);
    return updateUserModel_;
}

void AccountManager::setUpdateUserModel(UpdateUserRequestModel model) {
    std::lock_guard lock(mutex_);
    updateUserModel_ = std::move(model);
}

bool AccountManager::isPremiumUser() const {
    std::lock_guard lock(mutex_);
    return isPremiumUser_;
}

void AccountManager::setIsPremiumUser(bool isPremiumUser) {
    std::lock_guard lock(mutex_);
    isPremiumUser_ = isPremiumUser;
}

std::shared_ptr<LegalPolicesResponseModel> AccountManager::currentLegalPolicesResponseModel() const {
    std::lock_guard lock(mutex_);
    return currentLegalPolicesResponseModel_;
}

void AccountManager::setCurrentLegalPolicesResponseModel(std::shared_ptr<LegalPolicesResponseModel> model) {
    std::lock_guard lock(mutex_);
    currentLegalPolicesResponseModel_ = std::move(model);
}

// Mailboxes.

void AccountManager::setScannedAccountsAndConnectedEmails(const nlohmann::json& json) {
    // Done before the array check, so even a reply that is no array leaves an empty map of scan
    // times. The map must also exist before addAccountToLastScanTimeDict can write to it.
    KestrovaManager::accountScanTimesDict() = std::map<std::string, std::int64_t>();
    if (!json.is_array()) return;
    for (const auto& element : json) {
        auto decoded = EmailAccountsResponseModel::decode(element);
        if (!decoded) continue;
        auto mailbox = *decoded;
        // Runs for every mailbox that decodes, so one that is already listed still gets its new
        // scan time although its listing is not replaced. It does not touch the store and so needs
        // no lock.
        addAccountToLastScanTimeDict(*mailbox);
        std::lock_guard lock(mutex_);
        // Checked against the growing list, so an id that occurs twice in the same reply is also
        // added once.
        bool listed = std::any_of(connectedEmailAddressArray_.begin(), connectedEmailAddressArray_.end(),
                                  [&](const auto& other) { return other->emailAccountId == mailbox->emailAccountId; });
        if (!listed) connectedEmailAddressArray_.push_back(mailbox);
    }
}

void AccountManager::addAccountToLastScanTimeDict(const EmailAccountsResponseModel& emailModel) {
    // A mailbox without an address or a scan time is left out, and nothing is recorded while the
    // session has no map. A later mailbox with the same address overwrites the earlier time.
    if (!emailModel.emailAddress || !emailModel.lastScanTimeEpoch || !KestrovaManager::accountScanTimesDict()) return;
    (*KestrovaManager::accountScanTimesDict())[*emailModel.emailAddress] = *emailModel.lastScanTimeEpoch;
}

std::vector<std::shared_ptr<EmailAccountsResponseModel>> AccountManager::getConnectedEmailAddressArray() const {
    std::lock_guard lock(mutex_);
    return connectedEmailAddressArray_;
}

void AccountManager::setConnectedEmailAddressArray(std::vector<std::shared_ptr<EmailAccountsResponseModel>> emails) {
    std::lock_guard lock(mutex_);
    connectedEmailAddressArray_ = std::move(emails);
}

int AccountManager::getConnectedEmailsWithReauthenticateStatus() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(connectedEmailAddressArray_.begin(), connectedEmailAddressArray_.end(),
                      [](const auto& mailbox) { return mailbox->status == EmailAccountStatus::reAuthenticate; }));
}

// Takes no lock itself, because the count it calls does.
bool AccountManager::hasFaultyConnectedAccounts() const { return getConnectedEmailsWithReauthenticateStatus() > 0; }

std::shared_ptr<EmailAccountsResponseModel> AccountManager::findEmailAccountWithEmailAddress(
    const std::string& emailAddress) const {
    std::lock_guard lock(mutex_);
    for (const auto& mailbox : connectedEmailAddressArray_) {
        // Both conditions must hold, so an address whose mailbox is in working order gives null
        // just like an unknown one. A mailbox without an address matches no text.
        if (mailbox->status == EmailAccountStatus::reAuthenticate && mailbox->emailAddress == emailAddress)
            return mailbox;
    }
    return nullptr;
}

void AccountManager::removeConnectedEmail(const std::string& emailAddress) {
    {
        // The inner block ends the lock before notify, whose observers run at once on this thread
        // and may read the store.
        std::lock_guard lock(mutex_);
        auto listed = std::find_if(connectedEmailAddressArray_.begin(), connectedEmailAddressArray_.end(),
                                   [&](const auto& mailbox) { return mailbox->emailAddress == emailAddress; });
        if (listed != connectedEmailAddressArray_.end()) connectedEmailAddressArray_.erase(listed);
        scannedAccountsDict_.erase(emailAddress);
        // The flat list is rebuilt from what is still filed, so its order is now by mailbox
        // address and, within one, the order of filing.
        scannedAccounts_.clear();
        for (const auto& [address, accounts] : scannedAccountsDict_)
            scannedAccounts_.insert(scannedAccounts_.end(), accounts.begin(), accounts.end());
    }
    // Announced even when the address was not listed, so observers must cope with an unchanged
    // store.
    notify(NotificationType::scannedAccountChanged);
}

// Accounts.

void AccountManager::setScannedAccountsDict(const std::vector<std::shared_ptr<AccountModel>>& accounts) {
    {
        std::lock_guard lock(mutex_);
        scannedAccounts_.clear();
        scannedAccountsDict_.clear();
        for (const auto& account : accounts) {
            if (!account) continue;
            // An account without a mailbox address goes into the flat list only; lookups through
            // the map will not return it.
            if (account->emailAccount) scannedAccountsDict_[*account->emailAccount].push_back(account);
            scannedAccounts_.push_back(account);
        }
    }
    notify(NotificationType::scannedAccountChanged);
}

std::optional<std::vector<std::shared_ptr<AccountModel>>> AccountManager::getScannedAccountsArray(
    const std::optional<std::string>& emailAddress) const {
    std::lock_guard lock(mutex_);
    if (emailAddress) {
        auto found = scannedAccountsDict_.find(*emailAddress);
        // Nothing means that no accounts are filed under the address. A found list is returned in
        // its filed order, which is by name only once sortEmailAccounts has run.
        if (found == scannedAccountsDict_.end()) return std::nullopt;
        return found->second;
    }
    std::vector<std::shared_ptr<AccountModel>> all;
    for (const auto& [address, accounts] : scannedAccountsDict_)
        all.insert(all.end(), accounts.begin(), accounts.end());
    if (all.empty()) return std::nullopt;
    // The lists were joined in address order and the sort is stable, so accounts of the same name
    // stay ordered by mailbox address.
    sortAccounts(all);
    return all;
}

std::optional<std::map<std::string, std::vector<std::shared_ptr<AccountModel>>>> AccountManager::getScannedAccounts(
    const std::optional<std::string>& emailAddress) const {
    std::lock_guard lock(mutex_);
    // Unlike getScannedAccountsArray, this returns an empty map rather than nothing when no
    // accounts are filed and no address is given.
    if (!emailAddress) return scannedAccountsDict_;
    auto found = scannedAccountsDict_.find(*emailAddress);
    if (found == scannedAccountsDict_.end()) return std::nullopt;
    return std::map<std::string, std::vector<std::shared_ptr<AccountModel>>>{*found};
}

void AccountManager::notify(NotificationType type) {
    // Observers reload from the store, so the lock must not be held here.
    platform::NotificationCenter::defaultCenter().post(IN_APP_NOTIFICATION, {{TYPE, toString(type)}});
}

// Sorts each mailbox's list in place. The flat list keeps its order and nothing is announced.
void AccountManager::sortEmailAccounts() {
    std::lock_guard lock(mutex_);
    for (auto& [address, accounts] : scannedAccountsDict_) sortAccounts(accounts);
}

// Breaches.

void AccountManager::setBreachedAccounts(const nlohmann::json& json) {
    std::lock_guard lock(mutex_);
    // Cleared before the reply is looked at, so one that is no array leaves the store without
    // breaches.
    breachedAccounts_.clear();
    breachedAccountsDict_.clear();
    if (json.is_array()) {
        for (const auto& element : json) {
            if (!element.is_object()) continue;
            auto breaches = element.find("breaches");
            // One item that is no object drops the whole element. An object that fails to decode
            // further down costs only that breach, with a console line.
            if (breaches == element.end() || !breaches->is_array() ||
                !std::all_of(breaches->begin(), breaches->end(), [](const auto& item) { return item.is_object(); }))
                continue;
            auto address = element.find("emailAccount");
            if (address == element.end() || !address->is_string()) continue;
            for (const auto& object : *breaches) {
                auto breach = BreachModel::decode(object);
                if (!breach) {
                    platform::consoleLine(breach.error().description());
                    continue;
                }
                // The map entry is made by the first breach that decodes, so a mailbox with none
                // gets no entry. Several elements for the same address add to one list.
                breachedAccountsDict_[address->get<std::string>()].push_back(*breach);
            }
        }
    }
    // Walking the map gives one record per mailbox, in address order, however many elements the
    // reply had for it. The record's list is a copy that points at the same breach objects.
    for (const auto& [address, breaches] : breachedAccountsDict_) {
        auto record = BreachAccountsResponseModel::create();
        record->emailAddress = address;
        record->breaches = breaches;
        breachedAccounts_.push_back(record);
    }
    // Comes before the sort, so a first breach picked here is the first in filing order, not the
    // first by name.
    setBreachCountAndFirstBreachLocked();
    sortBreachAccountsLocked();
}

void AccountManager::setBreachedAccountsForEmailAccountEmail(const std::string& email,
                                                             std::vector<std::shared_ptr<BreachModel>> array) {
    std::lock_guard lock(mutex_);
    // Replaces the address's list in the map and leaves the records alone. The count and the index
    // are built from the records, so this list is seen through getBreachedAccountsArray and
    // getBreachedAccounts.
    breachedAccountsDict_[email] = std::move(array);
    setBreachCountAndFirstBreachLocked();
    sortBreachAccountsLocked();
}

void AccountManager::setBreachedAccountsForEmailAccount(std::shared_ptr<BreachAccountsResponseModel> record) {
    std::lock_guard lock(mutex_);
    // Adds to the records without looking for an earlier one of the same address, and leaves the
    // map alone. A null record adds nothing, but the recount, the sort and the new stamp still
    // happen.
    if (record) breachedAccounts_.push_back(std::move(record));
    setBreachCountAndFirstBreachLocked();
    sortBreachAccountsLocked();
}

void AccountManager::sortBreachAccounts() {
    std::lock_guard lock(mutex_);
    sortBreachAccountsLocked();
}

void AccountManager::setBreachCountAndFirstBreachLocked() {
    std::int64_t total = 0;
    for (const auto& record : breachedAccounts_) {
        if (!record->breaches) continue;
        total += static_cast<std::int64_t>(record->breaches->size());
        // While no first breach is set, the total turns positive only at the first record with a
        // non-empty list, so front() has an element to return.
        if (!firstBreach_ && total > 0) firstBreach_ = record->breaches->front();
    }
    for (const auto& [address, breaches] : breachedAccountsDict_) {
        breachCount_ += static_cast<std::int64_t>(breaches.size());
        if (!firstBreach_ && breachCount_ > 0 && !breaches.empty()) firstBreach_ = breaches.front();
    }
    // The count is that of the records alone: two records with 2 and 3 breaches give 5, whatever
    // the loop over the map has added.
    breachCount_ = total;
}

// Records and map hold separate lists of the same breaches, so each must be sorted. The index
// stores positions and is therefore rebuilt last.
void AccountManager::sortBreachAccountsLocked() {
    for (auto& record : breachedAccounts_) {
        if (record->breaches) sortBreaches(*record->breaches);
    }
    for (auto& [address, breaches] : breachedAccountsDict_) sortBreaches(breaches);
    rebuildBreachIndexLocked();
}

void AccountManager::rebuildBreachIndexLocked() {
    sortedBreaches_.clear();
    firstBreachByKey_.clear();
    for (const auto& record : breachedAccounts_) {
        if (!record->breaches) continue;
        // One string is made per mailbox and shared by all its entries; it is null when the record
        // has no address.
        auto mailbox = record->emailAddress ? std::make_shared<const std::string>(*record->emailAddress) : nullptr;
        for (const auto& breach : *record->breaches) sortedBreaches_.push_back({breach, mailbox});
    }
    // Merges the mailboxes into one order by name. Breaches of equal name stay in record order,
    // which settles which of them counts as a domain's first.
    std::stable_sort(sortedBreaches_.begin(), sortedBreaches_.end(), [](const auto& left, const auto& right) {
        return nameOrder(left.alert->breachName, right.alert->breachName);
    });
    for (std::size_t position = 0; position < sortedBreaches_.size(); ++position) {
        const auto& domain = sortedBreaches_[position].alert->domain;
        if (!domain) continue;
        auto key = internDomainKey(*domain);
        // New slots are filled with 0, meaning no breach, so gaps between keys need no other mark.
        // Key 7 in an empty table grows it to 8 slots.
        if (key >= firstBreachByKey_.size()) firstBreachByKey_.resize(key + 1, 0);
        // Positions are walked upwards and only an empty slot is written, so the earliest breach
        // wins. A domain with breaches at positions 0 and 3 stores 1.
        if (firstBreachByKey_[key] == 0) firstBreachByKey_[key] = static_cast<std::uint32_t>(position + 1);
    }
    // Stored after both tables are complete, so a new stamp is not visible before the index it
    // belongs to. It changes on every rebuild, even one that leaves the same breaches.
    breachStamp_.store(nextBreachStamp(), std::memory_order_release);
}

std::vector<std::shared_ptr<BreachModel>> AccountManager::allBreachesLocked() const {
    std::vector<std::shared_ptr<BreachModel>> all;
    all.reserve(sortedBreaches_.size());
    for (const auto& filed : sortedBreaches_) {
        // Writes the mailbox address into the shared breach object itself, so others holding that
        // breach see it too. An entry without a mailbox has any earlier address removed.
        if (filed.emailAddress) {
            filed.alert->emailAddress = *filed.emailAddress;
        } else {
            filed.alert->emailAddress.reset();
        }
        all.push_back(filed.alert);
    }
    return all;
}

std::optional<std::vector<std::shared_ptr<BreachModel>>> AccountManager::getAllBreachedAccounts() const {
    std::lock_guard lock(mutex_);
    if (sortedBreaches_.empty()) return std::nullopt;
    return allBreachesLocked();
}

std::optional<std::vector<std::shared_ptr<BreachModel>>> AccountManager::getBreachedAccountsArray(
    const std::optional<std::string>& emailAddress) const {
    std::lock_guard lock(mutex_);
    if (emailAddress) {
        auto found = breachedAccountsDict_.find(*emailAddress);
        if (found == breachedAccountsDict_.end()) return std::nullopt;
        return found->second;
    }
    // Gathers from the map, whereas getAllBreachedAccounts reads the index built from the records;
    // this one does not set the breaches' mailbox address.
    std::vector<std::shared_ptr<BreachModel>> all;
    for (const auto& [address, breaches] : breachedAccountsDict_)
        all.insert(all.end(), breaches.begin(), breaches.end());
    if (all.empty()) return std::nullopt;
    sortBreaches(all);
    return all;
}

std::optional<std::map<std::string, std::vector<std::shared_ptr<BreachModel>>>> AccountManager::getBreachedAccounts(
    const std::optional<std::string>& emailAddress) const {
    std::lock_guard lock(mutex_);
    if (!emailAddress) return breachedAccountsDict_;
    auto found = breachedAccountsDict_.find(*emailAddress);
    if (found == breachedAccountsDict_.end()) return std::nullopt;
    return std::map<std::string, std::vector<std::shared_ptr<BreachModel>>>{*found};
}

// Returns the breach that comes first by name over all the keys, whatever order the keys are in.
// Keys with stored values 4, 0 and 2 give 2, which is sortedBreaches_[1], as stored values are one
// above the position.
std::optional<BreachAlertSource::FiledBreach> AccountManager::firstBreachForKeysLocked(
    std::span<const DomainKey> keys) const {
    std::uint32_t first = 0;
    for (auto key : keys) {
        if (key >= firstBreachByKey_.size()) continue;
        auto position = firstBreachByKey_[key];
        if (position != 0 && (first == 0 || position < first)) first = position;
    }
    if (first == 0) return std::nullopt;
    return sortedBreaches_[first - 1];
}

std::optional<BreachAlertSource::FiledBreach> AccountManager::firstBreachForDomains(
    const std::vector<std::string>& domains) const {
    // A name never interned is no breach's domain, as filing interns every breach's; it gets a key past the
    // end of any table. The names are looked up under the lock, so a filing cannot come between them and the
    // table they are read in.
    std::vector<DomainKey> keys;
    // Allocated before the lock is taken, to keep the locked part short.
    keys.reserve(domains.size());
    std::lock_guard lock(mutex_);
    for (const auto& domain : domains) keys.push_back(findDomainKey(domain).value_or(noDomainKey));
    return firstBreachForKeysLocked(keys);
}

// The names are not needed, since the keys alone index the table. Keys that the table does not
// reach are skipped.
std::optional<BreachAlertSource::FiledBreach> AccountManager::firstBreachForDomainKeys(
    std::span<const DomainKey> keys, const std::vector<std::string>&) const {
    std::lock_guard lock(mutex_);
    return firstBreachForKeysLocked(keys);
}

// Read without the lock, so a caller can cheaply tell whether an answer it kept is still current:
// an equal stamp means no rebuild since.
std::uint64_t AccountManager::breachStamp() const { return breachStamp_.load(std::memory_order_acquire); }

std::optional<std::vector<std::shared_ptr<BreachModel>>> AccountManager::getBreachesGroupedByTime(
    const std::string& key) const {
    // Takes and releases the lock itself; the rest works on the copied list. With no breaches at
    // all the result is nothing even for a valid key, while a valid key without matches gives an
    // empty list.
    auto all = getAllBreachedAccounts();
    if (!all) return std::nullopt;
    enum class Section { today, yesterday, older };
    Section section;
    if (key == ACTIVITY_HOME_TODAY_SECTION_KEY) {
        section = Section::today;
    } else if (key == ACTIVITY_HOME_YESTERDAY_SECTION_KEY) {
        section = Section::yesterday;
    } else if (key == ACTIVITY_HOME_OLDER_SECTION_KEY) {
        section = Section::older;
    } else {
        return std::nullopt;
    }
    auto calendar = platform::Calendar::current();
    std::vector<std::shared_ptr<BreachModel>> kept;
    for (const auto& breach : *all) {
        // A breach never stamped for the feed did not enter it on any day.
        if (!breach->breachDateAddedToActivity) continue;
        auto day = dateFromSimpleString(*breach->breachDateAddedToActivity);
        // A date that does not parse puts the breach in no section, not even the older one.
        if (!day) continue;
        bool today = calendar.isDateInToday(*day);
        bool yesterday = calendar.isDateInYesterday(*day);
        if ((section == Section::today && today) || (section == Section::yesterday && yesterday) ||
            (section == Section::older && !today && !yesterday))
            kept.push_back(breach);
    }
    return kept;
}

void AccountManager::setNewBreachesforActivity(
    const std::map<std::string, BreachModel::ActivityBreachModel>& newBreachesMap, BreachActivityStorage& storage) {
    // Must come before the locks below, as this call takes the same mutex.
    auto all = getAllBreachedAccounts();
    std::vector<std::shared_ptr<BreachModel>> chosen;
    // The detection always adds one placeholder, so only a larger map names new breaches.
    if (all && newBreachesMap.size() > 1) {
        for (const auto& breach : *all) {
            // A breach without a brand id is never chosen. Several breaches of one brand are all
            // chosen, as the match is by brand and not by breach.
            if (breach->brandId && newBreachesMap.contains(brandIdText(*breach->brandId))) chosen.push_back(breach);
        }
        {
            std::lock_guard lock(mutex_);
            newBreachesForActivity_ = chosen;
        }
        setDateForActivityFeed(chosen, storage);
        return;
    }
    // Reached when there are no breaches or only the placeholder; the earlier choice is dropped so
    // that it is not shown as new again.
    std::lock_guard lock(mutex_);
    newBreachesForActivity_.clear();
}

void AccountManager::setDateForActivityFeed(const std::vector<std::shared_ptr<BreachModel>>& newBreaches,
                                            BreachActivityStorage& storage) {
    for (const auto& breach : newBreaches) {
        // Stamps the shared breach object, so getBreachesGroupedByTime finds it under today
        // without a new filing. The saved record takes the date from the same field and so agrees
        // with it.
        breach->breachDateAddedToActivity = getSimpleDateStringForToday();
        BreachModel::ActivityBreachModel record{breach->breachName, breach->breachDate,
                                                breach->breachDateAddedToActivity, false};
        BreachModel::saveActivityBreachModelToUserDefaults(breach->brandId, record, storage);
    }
}

std::vector<std::shared_ptr<BreachModel>> AccountManager::getNewBreachesForActivity() const {
    std::lock_guard lock(mutex_);
    return newBreachesForActivity_;
}

std::optional<std::vector<std::shared_ptr<AccountModel>>> AccountManager::getRelatedAccounts(
    const AccountModel& account) const {
    auto category = accountType(account);
    std::vector<std::shared_ptr<AccountModel>> related;
    // Works on a copy of the list, so the lock is not held while the accounts are examined.
    for (const auto& candidate : scannedAccounts()) {
        if (accountType(*candidate) != category) continue;
        if (!Utils::isPrivacyPolicyModelThere(*candidate)) continue;
        // Two missing names compare equal, so for an account without a name every other nameless
        // one is left out as well.
        if (candidate->friendlyName == account.friendlyName) continue;
        related.push_back(candidate);
    }
    return related;
}

int AccountManager::getAccountInfoCountBasedOn(CorvaneDomainCategory category) const {
    auto accounts = scannedAccounts();
    return static_cast<int>(std::count_if(accounts.begin(), accounts.end(),
                                          [&](const auto& account) { return accountType(*account) == category; }));
}

void AccountManager::cleanAllValues() {
    {
        std::lock_guard lock(mutex_);
        breachedAccountsDict_.clear();
        scannedAccountsDict_.clear();
        connectedEmailAddressArray_.clear();
        breachedAccounts_.clear();
        scannedAccounts_.clear();
        newBreachesForActivity_.clear();
        breachCount_ = 0;
        // Without this the next filing would keep the earlier first breach, since it sets one only
        // where there is none.
        firstBreach_.reset();
        selectedBreach_.reset();
        selectedAccount_.reset();
        // Run after the records are cleared, this empties the index and renews the stamp, so
        // answers kept under the old stamp are recognised as outdated.
        rebuildBreachIndexLocked();
    }
    notify(NotificationType::scannedAccountChanged);
}
