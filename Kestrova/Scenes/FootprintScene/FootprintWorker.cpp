/*
 * Turns account snapshots into sphere records and carries favourite changes to the service.
 * Conversion goes from convertAccounts through convertAccount to domainItems, each step leaving
 * out what it cannot use, and it reads no state of the worker. A favourite change is written into
 * the shared account model and announced first, then posted. Its outcome returns through a static
 * function that works on the captured model alone, and a failure puts back the value read before
 * the change.
 */
#include "Kestrova/Scenes/FootprintScene/FootprintWorker.h"

#include <map>
#include <string>
#include <unordered_set>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Viz/CorvaneEmailCategory.h"
#include "Kestrova/UI/Viz/CorvanePersonalDataCategory.h"
#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace {
viz::PersonalData personalDataItem(CorvanePersonalDataCategory category, std::vector<std::string> fields, bool shared) {
    return viz::PersonalData(viz::LensType::personalData(makeDataCategory(category)), std::move(fields), shared);
}

// The items of one domain: its collected categories, then its shared ones grouped by type. Tells whether a
// collected item was made, which is what names the best domain.
std::vector<viz::PersonalData> domainItems(const DomainValue& value, bool& madeCollectedItem) {
    std::vector<viz::PersonalData> items;
    // Reset here because the result is an out-parameter: an early value from the caller must not
    // count.
    madeCollectedItem = false;
    for (auto& [typeName, texts] : value.retrievedCategoryValues()) {
        auto category = corvanePersonalDataCategoryFromString(typeName);
        // A type name that matches no category is skipped before the flag is set, so a domain
        // holding only such names makes no collected item.
        if (!category) continue;
        items.push_back(personalDataItem(*category, texts, false));
        madeCollectedItem = true;
    }
    if (value.sharedInformation && !value.sharedInformation->empty()) {
        // Grouping gives one item per type, in the order of the type names, with the texts in
        // input order. Entries (B, 1), (A, 2), (B, 3) become A with {2}, then B with {1, 3}.
        std::map<std::string, std::vector<std::string>> byType;
        for (const auto& entry : *value.sharedInformation) {
            auto type = entry.find("taxonomyType");
            auto data = entry.find("taxonomyData");
            // An entry needs both keys; one that lacks either is dropped and the rest still count.
            if (type == entry.end() || data == entry.end()) continue;
            byType[type->second].push_back(data->second);
        }
        for (auto& [typeName, texts] : byType) {
            auto category = corvanePersonalDataCategoryFromString(typeName);
            // Shared items do not touch madeCollectedItem, so a domain with shared data only can
            // supply items but not the best domain's name.
            if (category) items.push_back(personalDataItem(*category, texts, true));
        }
    }
    return items;
}
}  // namespace

std::vector<viz::VizUserAccount> FootprintWorker::convertAccounts(
    const std::vector<FootprintAccountSnapshot>& accounts) {
    std::vector<viz::VizUserAccount> converted;
    converted.reserve(accounts.size());
    std::unordered_set<std::string> seen;
    for (const auto& account : accounts) {
        auto record = convertAccount(account);
        // The identity is recorded only for snapshots that gave a record, and is read before the
        // record is moved away. If the first and third snapshots share an identity, the result
        // holds the first and second.
        if (!record || !seen.insert(record->objectId()).second) continue;
        converted.push_back(std::move(*record));
    }
    return converted;
}

std::optional<viz::VizUserAccount> FootprintWorker::convertAccount(const FootprintAccountSnapshot& account) {
    // The brand id and the mailbox are dereferenced below without another test, so this check has
    // to come first.
    if (!account.brandId || !account.friendlyName || !account.emailAccount) return std::nullopt;
    const auto& email = *account.emailAccount;
    // No classification, no domain category: the library files the account under none.
    viz::DataCategoryRef domainCategory = account.accountType ? makeDataCategory(*account.accountType) : nullptr;
    viz::VizUserAccount record(
        sphereObjectId(email, *account.brandId), account.friendlyName,
        CorvaneStatusDataCategory::make(stateWithBreach(account.hasBreach, account.status == StatusType::new_)),
        account.domains.value_or(std::vector<std::string>{}), std::move(domainCategory), {}, email,
        CorvaneEmailCategory::email(0, email).makeDataCategory(), account.isFavorite.value_or(false));
    record.setLogoUrl(account.favoriteIconURLString);
    if (account.accountCreatedTime) {
        record.setCreatedDate(
            platform::Date::fromTimeIntervalSince1970(static_cast<double>(*account.accountCreatedTime)));
    }
    const auto& domains = account.domainItems();
    // Without domain items the record goes back as it is, with neither a best domain nor personal
    // data set.
    if (!domains) return record;
    // The two results are picked independently and may come from different domains. If the first
    // domain has only shared items and the second has collected ones, the personal data are the
    // first's and the best domain is the second.
    std::optional<std::string> bestDomain;
    std::vector<viz::PersonalData> personalData;
    for (const auto& entry : *domains) {
        for (const auto& [domain, value] : entry.domains) {
            bool madeCollectedItem = false;
            auto items = domainItems(value, madeCollectedItem);
            if (madeCollectedItem && !bestDomain) bestDomain = domain;
            // The personal data shown are those of one domain: the first that has any.
            if (!items.empty() && personalData.empty()) personalData = std::move(items);
        }
    }
    record.setBestDomain(bestDomain);
    record.setPersonalDataItems(std::move(personalData));
    return record;
}

std::shared_ptr<FavoriteAccountWorker> FootprintWorker::favoriteAccountWorker() {
    if (!favoriteAccountWorker_) favoriteAccountWorker_ = FavoriteAccountWorker::sharedInstance();
    return favoriteAccountWorker_;
}

// The result always holds a value, which is why changeAccountFavoriteStatus dereferences it
// unchecked.
std::optional<FavoriteAccountChangeRequestModel> FootprintWorker::getFavoriteAccountChangeRequestModel(
    const AccountModel& account, bool isFavorite) {
    FavoriteAccountChangeRequestModel request;
    request.subscriberAccountId = account.subscriberAccountId;
    request.setIsFavorite(isFavorite);
    return request;
}

void FootprintWorker::changeAccountFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails,
                                                  bool isFavorite) {
    if (!accountDetails) return;
    auto request = getFavoriteAccountChangeRequestModel(*accountDetails, isFavorite);
    // Read before the new value is written, or the undo would restore the change itself. It stays
    // optional so that a flag that was unset goes back to unset.
    const auto previous = accountDetails->isFavorite;
    accountDetails->isFavorite = isFavorite;
    AccountManager::sharedInstance().notify(AccountManager::NotificationType::scannedAccountChanged);
    // The closure holds the account model and not the worker, so the model lives until the outcome
    // arrives even if the worker does not.
    favoriteAccountWorker()->postFavoriteAccount(
        *request, [accountDetails, isFavorite, previous](const FavoriteAccountChangeResponseModel& response) {
            resultsOfFavoriteAccount(response, accountDetails, isFavorite, previous);
        });
}

void FootprintWorker::resultsOfFavoriteAccount(const FavoriteAccountChangeResponseModel& response,
                                               const std::shared_ptr<AccountModel>& accountDetails, bool,
                                               std::optional<bool> isFavoritePreviousStatus) {
    // Anything but true counts as a failure.
    const bool failed = response.isSuccess != true;
    // Queued even from the main thread, so the undo follows whatever the main thread is doing now.
    platform::DispatchQueue::main().async([accountDetails, failed, isFavoritePreviousStatus] {
        // Success needs no work, since the model already holds the new value. A failure restores
        // the old one and notifies again, so that listeners drop what the first notice made them
        // show.
        if (!failed) return;
        accountDetails->isFavorite = isFavoritePreviousStatus;
        AccountManager::sharedInstance().notify(AccountManager::NotificationType::scannedAccountChanged);
    });
}
