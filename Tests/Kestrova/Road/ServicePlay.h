#pragma once
// The identity and data services as the local server plays them for the roads: replies in the form the real
// services send, so the real client decodes them as it would in the field. A user with one connected mailbox
// whose scan has finished, accounts with every field the service sends (brand, logo, favourite and new flags,
// domains with what they collect and share, and breaches with their actions), the legal-document list with the
// documents served by the same server, the learning center, the app configuration, and the identity service's
// name change.

#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Bundle.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"

namespace road {

// One account as the data service lists it. A breached account carries one unresolved breach with one action.
struct ServedAccount {
    std::string name;
    std::string category;  // the taxonomy type of what it collects: "Financial", "Contact", "Medical", ...
    bool isNew = false;
    bool isFavorite = false;
    bool breached = false;
};

inline nlohmann::json servedAccountJSON(const ServedAccount& account, std::int64_t brandId, const std::string& email,
                                        const std::string& logoOrigin) {
    using nlohmann::json;
    std::string word;
    for (char c : account.name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string domain = word + ".example";
    json breaches = json::array();
    if (account.breached) {
        const std::int64_t alertId = 90'000 + brandId;
        breaches.push_back(
            {{"brandId", brandId},
             {"domain", domain},
             {"breachAlertId", alertId},
             {"breachName", account.name},
             {"breachOverview", "Customer records of " + account.name + " were exposed."},
             {"breachDetails", "Names, e-mail addresses and hashed passwords were taken."},
             {"breachDate", "2018-01-20"},
             {"breachDisposition", "Unresolved"},
             {"dataClasses", {{"Contact", {"Email addresses", "Names"}}, {"Credentials", {"Passwords"}}}},
             {"actions", json::array({{{"actionName", "Change your password"},
                                       {"alertActionDescription", "Pick a new password for this account."},
                                       {"displayOrder", "1"},
                                       {"actionDescription", "Use a password that you use nowhere else."},
                                       {"alertActionId", alertId + 100},
                                       {"breachAlertId", alertId},
                                       {"actionDisposition", "Recommended"},
                                       {"statusDisplayDate", "2018-01-21"}}})},
             {"statusDisplayDate", "2018-01-21"}});
    }
    return {{"brandName", account.name},
            {"brandLogoUrl", logoOrigin + "/logos/" + word + ".png"},
            {"brandCreatedTime", "2017-06-01T10:15:00.000+0000"},
            {"emailAccount", email},
            {"brandId", brandId},
            {"isFavorite", account.isFavorite ? "true" : "false"},
            {"subscriberAccountId", 7'000 + brandId},
            {"newAccount", account.isNew ? "true" : "false"},
            {"classification", 3},
            {"domains",
             json::array({{{domain,
                            {{"domainUrl", "https://" + domain + "/privacy"},
                             {"collectedInformation",
                              json::array({{{"taxonomyType", account.category}, {"taxonomyData", "email address"}},
                                           {{"taxonomyType", "Contact"}, {"taxonomyData", "name"}}})},
                             {"sharedInformation",
                              json::array({{{"taxonomyType", "Contact"}, {"taxonomyData", "email address"}}})}}}}})},
            {"breaches", breaches}};
}

// The accounts reply: every account at `email`, as the data service sends it.
inline nlohmann::json servedAccountsReply(const std::vector<ServedAccount>& accounts, const std::string& email,
                                          const std::string& logoOrigin) {
    nlohmann::json brands = nlohmann::json::array();
    std::int64_t brandId = 5'001;
    for (const auto& account : accounts) brands.push_back(servedAccountJSON(account, brandId++, email, logoOrigin));
    return {
        {"lastLoginTime", "2018-02-14T07:02:51.000+0000"}, {"brandDetails", brands}, {"hashCode", "road-accounts-1"}};
}

// A package resource of the mock back-end's data, as text; empty when it is missing.
inline std::string mockDataText(const std::string& name, const std::string& type) {
    auto mockData = platform::Bundle::atPath(platform::Bundle::main().bundlePath() / "MockData");
    auto data = mockData ? mockData->data(name, type) : std::nullopt;
    return data ? std::string(data->begin(), data->end()) : std::string();
}

// Scripts the services for a signed-in user with `profile` (its "email" is the connected mailbox) and the given
// accounts reply. Login replies are the caller's; so is any reply the caller scripts again afterwards.
inline void playServices(testsupport::ServiceTestServer& server, const nlohmann::json& profile,
                         const nlohmann::json& accountsReply) {
    using nlohmann::json;
    using testsupport::ScriptedReply;
    const std::string email = profile.value("email", "");
    server.script("/auth/userinfo",
                  {ScriptedReply::json(200, {{"description", json::array({{{"userinfo", profile}}})}})});
    server.script(
        "/auth/updatefnln",
        {ScriptedReply::json(200, {{"code", "AGUN2003"},
                                   {"description", json::array({"firstname and lastname changed successfully"})}})});
    server.script(
        "/data/EmailAccounts",
        {ScriptedReply::json(200, {{"emailAccounts", json::array({{{"emailAccountId", 101},
                                                                   {"emailAddress", email},
                                                                   {"status", "Active"},
                                                                   {"lastScanTime", "2018-02-14T07:02:51.000Z"}}})},
                                   {"maxAccountsAllowed", 3},
                                   {"isPremium", false},
                                   {"hashCode", "road-mailboxes-1"}})});
    server.script("/data/UserAccounts", {ScriptedReply::json(200, accountsReply)});
    server.script("/data/ScanStatus", {ScriptedReply::json(200, {{"Status", "Completed"}})});
    server.script("/data/LastLogin", {ScriptedReply::raw(200, mockDataText("LastLoginPost", "json"))});
    server.script("/data/UpdateUserAccounts", {ScriptedReply::json(200, "No updates required")});
    server.script("/data/MobileConfig", {ScriptedReply::raw(200, mockDataText("NoForceUpdate", "json"))});
    server.script("/data/LearningCenter", {ScriptedReply::raw(200, mockDataText("LearningCenter", "json"))});
    server.script("/data/TopicsAndBestPractices",
                  {ScriptedReply::raw(200, mockDataText("TopicsAndBestPractices", "json"))});

    // The legal documents, listed by the terms operation and downloaded from the same server.
    const std::vector<std::pair<std::string, std::string>> documents = {
        {"termsAndConditions", "LegalTerms"},
        {"privacyPolicy", "LegalPrivacyPolicy"},
        {"openSource", "LegalOpenSource"},
        {"premiumTermsAndConditions", "LegalPremiumTerms"}};
    json list = {{"termsAndConditionsId", 12}};
    for (const auto& [key, file] : documents) {
        const std::string path = "/legal/" + file + ".rtf";
        list[key] = {{"url", server.origin() + path}, {"version", "1.0"}};
        auto document = ScriptedReply::raw(200, mockDataText(file, "rtf"));
        document.contentType = "application/rtf";
        server.script(path, {document});
    }
    server.script("/data/TermsAndConditions", {ScriptedReply::json(200, list)});
}

}  // namespace road
