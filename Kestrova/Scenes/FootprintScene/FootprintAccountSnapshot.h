#pragma once
// What the sphere needs of one stored account, read on the main thread so the layout queue never reads a record
// the main thread may be changing (its favourite flag, its breach link through the account store). The domain
// entries are not copied: they are fixed once the account is decoded, and the snapshot keeps the account alive.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"

struct FootprintAccountSnapshot {
    std::optional<std::int64_t> brandId;
    std::optional<std::string> friendlyName;
    std::optional<std::string> emailAccount;
    bool hasBreach = false;
    StatusType status = StatusType::standard;
    std::optional<std::vector<std::string>> domains;
    // Absent while the account has no classification: it belongs to no category, not even `other`.
    std::optional<CorvaneDomainCategory> accountType;
    std::optional<bool> isFavorite;
    std::optional<std::string> favoriteIconURLString;
    std::optional<std::int64_t> accountCreatedTime;
    // Read for its domain entries only.
    std::shared_ptr<const AccountModel> account;

    // Main thread: the breach flag asks the store.
    static FootprintAccountSnapshot of(const std::shared_ptr<AccountModel>& account, const BreachAlertSource& store);
    const std::optional<std::vector<Domains>>& domainItems() const;
};

// An account's identity on the sphere: its mailbox, "|" and its brand id.
std::string sphereObjectId(const std::string& emailAccount, std::int64_t brandId);

std::vector<FootprintAccountSnapshot> snapshots(const std::vector<std::shared_ptr<AccountModel>>& accounts,
                                                const BreachAlertSource& store);
