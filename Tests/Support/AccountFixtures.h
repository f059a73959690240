#pragma once
// Discovered accounts for the account page's tests, read the way the service sends them, and a breach filed in the
// account store for one of them.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"

namespace accountfixtures {

// One collected item: its category and field.
using Item = std::pair<std::string, std::string>;

inline nlohmann::json domainEntry(std::optional<std::string> url, const std::vector<Item>& items) {
    nlohmann::json collected = nlohmann::json::array();
    for (const auto& [category, field] : items)
        collected.push_back({{"taxonomyType", category}, {"taxonomyData", field}});
    nlohmann::json entry{{"collectedInformation", collected}};
    if (url) entry["domainUrl"] = *url;
    return entry;
}

struct Spec {
    std::optional<std::string> name = "Northwind Shop";
    std::string email = "ann@gmail.com";
    // One element per domain record, each a map of domain key to entry.
    nlohmann::json domains = nlohmann::json::array();
    std::optional<bool> isNew;
    std::optional<bool> isFavorite;
    std::int64_t subscriberAccountId = 7001;
    std::int64_t classification = 3;
};

inline nlohmann::json accountJSON(const Spec& spec) {
    nlohmann::json json{{"brandCreatedTime", "2017-06-01T10:15:00.000+0000"},
                        {"emailAccount", spec.email},
                        {"subscriberAccountId", spec.subscriberAccountId},
                        {"classification", spec.classification},
                        {"domains", spec.domains}};
    json["brandName"] = spec.name.value_or("");
    if (spec.isNew) json["newAccount"] = *spec.isNew ? "true" : "false";
    if (spec.isFavorite) json["isFavorite"] = *spec.isFavorite ? "true" : "false";
    return json;
}

inline std::shared_ptr<AccountModel> account(const Spec& spec) {
    auto decoded = AccountModel::decode(accountJSON(spec));
    EXPECT_TRUE(decoded) << "the fixture must read as an account";
    if (!decoded) return nullptr;
    auto model = *decoded;
    if (!spec.name) model->friendlyName.reset();
    return model;
}

// An account whose policy lists `items` at an https address.
inline std::shared_ptr<AccountModel> accountWithPolicy(const std::vector<Item>& items, Spec spec = {}) {
    spec.domains =
        nlohmann::json::array({{{"northwind.example", domainEntry("https://northwind.example/privacy", items)}}});
    return account(spec);
}

// Files an unresolved breach of the account's first domain at its mailbox, so the account counts as breached.
inline void fileBreach(const AccountModel& account) {
    nlohmann::json breach{
        {"brandId", 5001},
        {"domain", account.domains() && !account.domains()->empty() ? account.domains()->front() : ""},
        {"breachAlertId", 9001},
        {"breachName", account.friendlyName.value_or("")},
        {"breachOverview", "Customer records were exposed."},
        {"breachDetails", "Names and e-mail addresses were taken."},
        {"breachDate", "2018-01-20"},
        {"breachDisposition", "Unresolved"},
        {"dataClasses", {{"Contact", {"Email addresses"}}}},
        {"actions", nlohmann::json::array()}};
    AccountManager::sharedInstance().setBreachedAccounts(
        nlohmann::json::array({{{"emailAccount", account.emailAccount.value_or("")}, {"breaches", {breach}}}}));
}

}  // namespace accountfixtures
