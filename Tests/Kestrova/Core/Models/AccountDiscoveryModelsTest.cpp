/*
 * Pins down how account discovery replies become records. Most tests take a complete account,
 * change one member and decode it again. They separate two stages: a bad member in the first fails
 * the whole account, while a bad newAccount, classification or domain list in the second leaves
 * the account in place with the later values empty. Further tests cover the values derived from
 * domains, the reply around the accounts, and the progress and request models. One test reads the
 * same replies from text and from parsed JSON and requires equal results.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"

using nlohmann::json;

namespace {
// Builds a fresh, fully valid account on each call, so a test can erase or overwrite members
// without touching another's input. The two flags are texts, the form the decoder expects; a JSON
// boolean in their place is an error.
json accountJSON() {
    return json::parse(R"({
        "brandName": "Example", "brandLogoUrl": "https://logo.test/e.png",
        "brandCreatedTime": "2021-03-04T05:06:07.890+0000", "emailAccount": "jane@gmail.com",
        "brandId": 17, "isFavorite": "YES", "subscriberAccountId": 9001, "newAccount": "true",
        "classification": 3, "breaches": [{"ignored": true}],
        "domains": [{"alpha.test": {"domainUrl": "https://alpha.test/privacy", "collectedInformation": [
            {"taxonomyType": "Contact", "taxonomyData": "email address"},
            {"taxonomyType": "Contact", "taxonomyData": "phone number"},
            {"taxonomyType": "Financial", "taxonomyData": "credit card"}]}}]})");
}

// Reports a failed decode with its description but does not stop the test. Callers get null in
// that case and have to check before they dereference.
std::shared_ptr<AccountModel> decodeAccount(const json& body) {
    auto decoded = AccountModel::decode(body);
    EXPECT_TRUE(decoded) << (decoded ? "" : decoded.error().description());
    return decoded ? *decoded : nullptr;
}
}  // namespace

TEST(AccountModel, DecodesTheServiceFieldsAndDerivesTheirState) {
    auto account = decodeAccount(accountJSON());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->friendlyName, std::optional<std::string>("Example"));
    EXPECT_EQ(account->lowerCaseFriendlyName(), std::optional<std::string>("example"));
    // 05:06:07 UTC on that day is 1614834367 seconds after the epoch; the .890 is dropped, not
    // rounded up.
    EXPECT_EQ(account->accountCreatedTime, 1614834367);
    EXPECT_EQ(account->brandId, 17);
    EXPECT_EQ(account->subscriberAccountId, 9001);
    EXPECT_EQ(account->isFavorite, std::optional<bool>(true));
    EXPECT_EQ(account->isNew(), std::optional<bool>(true));
    EXPECT_EQ(account->status(), StatusType::new_);
    EXPECT_EQ(account->classification(), 3);
    EXPECT_EQ(account->domains(), (std::vector<std::string>{"alpha.test"}));
    EXPECT_EQ(account->domainItems()->front().domains.at("alpha.test").domainURL,
              std::optional<std::string>("https://alpha.test/privacy"));
    // The values come back title-cased: "email address" in the reply is "Email Address" here. In
    // the next check the two Contact entries collapse into one category.
    EXPECT_EQ(account->getCollectedInformation("Contact"), (std::vector<std::string>{"Email Address", "Phone Number"}));
    EXPECT_EQ(account->categories(), (std::vector<std::string>{"Contact", "Financial"}));
    EXPECT_FALSE(account->riskStatus);
    EXPECT_TRUE(account->hashCode.empty());
    // Identical JSON gives two distinct records.
    EXPECT_NE(account, decodeAccount(accountJSON()));
}

TEST(AccountModel, RequiredAndMistypedMembersFailTheWholeAccount) {
    // A null row marks a required member and is tested twice, missing and null. The other rows put
    // a value of the wrong type in a required or optional member. A whole number is needed for
    // brandId, so 17.5 fails just as "17" does.
    const std::pair<const char*, json> cases[] = {
        {"brandName", nullptr},
        {"brandCreatedTime", nullptr},
        {"emailAccount", nullptr},
        {"isFavorite", true},
        {"brandId", "17"},
        {"brandId", 17.5},
        {"subscriberAccountId", "9001"},
        {"brandLogoUrl", 5},
        {"brandCreatedTime", 1614834367},
    };
    for (const auto& [key, value] : cases) {
        auto body = accountJSON();
        if (value.is_null() && std::string(key) != "isFavorite") {
            // Absence and null are different errors, so the key is first erased and then put back
            // as null.
            body.erase(key);
            EXPECT_EQ(AccountModel::decode(body).error().kind, DecodingError::Kind::keyNotFound) << key;
            body[key] = nullptr;
            EXPECT_EQ(AccountModel::decode(body).error().kind, DecodingError::Kind::valueNotFound) << key;
        } else {
            body[key] = value;
            auto decoded = AccountModel::decode(body);
            ASSERT_FALSE(decoded) << key;
            EXPECT_EQ(decoded.error().kind, DecodingError::Kind::typeMismatch) << key;
            // The account is decoded at the root here, so the path is the bare key, with no list
            // prefix.
            EXPECT_EQ(decoded.error().codingPath, key);
        }
    }
}

TEST(AccountModel, CreationTimesAndFlagTexts) {
    // Service dates carry their own offset; the device's zone must not shift them.
    platform::testing::ScopedDeviceTimeZone zone("Pacific/Auckland");
    struct Case {
        const char* created;
        std::optional<std::int64_t> seconds;
    };
    // An offset moves the result: 05:06:07 at +0100 is an hour earlier in UTC, 1614834367 - 3600 =
    // 1614830767. The fraction is required, as the row without it shows. A text that does not
    // parse leaves the time empty but keeps the account, unlike a number in this member, which
    // fails it.
    const Case times[] = {
        {"2021-03-04T05:06:07.890+0000", 1614834367},
        {"2021-03-04T05:06:07.890+0100", 1614830767},
        {"1969-12-31T23:59:59.500+0000", 0},  // truncated toward zero
        {"2021-03-04", std::nullopt},
        {"2021-03-04T05:06:07+0000", std::nullopt},
        {"not a date", std::nullopt},
    };
    for (const auto& testCase : times) {
        auto body = accountJSON();
        body["brandCreatedTime"] = testCase.created;
        auto account = decodeAccount(body);
        ASSERT_TRUE(account);
        EXPECT_EQ(account->accountCreatedTime, testCase.seconds) << testCase.created;
    }

    // Case does not matter, but spaces are not trimmed, so " yes" is not recognised. Unrecognised
    // text gives no value instead of false, and the account still decodes.
    const std::pair<const char*, std::optional<bool>> flags[] = {
        {"YES", true},           {"Y", true},        {"1", true},
        {"True", true},          {"t", true},        {"0", false},
        {"no", false},           {"FALSE", false},   {"n", false},
        {"maybe", std::nullopt}, {"", std::nullopt}, {" yes", std::nullopt},
    };
    for (const auto& [text, flag] : flags) {
        auto body = accountJSON();
        body["isFavorite"] = text;
        body["newAccount"] = text;
        auto account = decodeAccount(body);
        ASSERT_TRUE(account);
        EXPECT_EQ(account->isFavorite, flag) << text;
        EXPECT_EQ(account->isNew(), flag) << text;
        // An unknown flag counts as not new, so the status falls back to standard.
        EXPECT_EQ(account->status(), flag.value_or(false) ? StatusType::new_ : StatusType::standard) << text;
    }
}

TEST(AccountModel, SecondStageFailureKeepsTheAccountAndWhatItReached) {
    platform::testing::ConsoleCapture console;
    auto body = accountJSON();
    // A boolean where a flag text is expected stops the second stage at its first member, so
    // classification and domains stay empty although their JSON is valid.
    body["newAccount"] = true;
    auto account = decodeAccount(body);
    ASSERT_TRUE(account);
    // The accessor returns an optional, so this checks that no value is held, not that the value
    // is false.
    EXPECT_FALSE(account->isNew());
    EXPECT_FALSE(account->classification());
    EXPECT_FALSE(account->domainItems());
    EXPECT_FALSE(account->domains());
    EXPECT_EQ(account->status(), StatusType::standard);

    body = accountJSON();
    // newAccount is read before classification, which is why isNew() keeps its value here while
    // the domains, read afterwards, are empty.
    body.erase("classification");
    account = decodeAccount(body);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->isNew(), std::optional<bool>(true));
    EXPECT_FALSE(account->classification());
    EXPECT_FALSE(account->domains());

    // A domain entry that is no object fails the whole list, not the account.
    body = accountJSON();
    body["domains"] = json::parse(R"([{"alpha.test": {}}, {"beta.test": "policy"}])");
    account = decodeAccount(body);
    ASSERT_TRUE(account);
    // The domains come last, so the classification read before them survives.
    EXPECT_EQ(account->classification(), 3);
    EXPECT_FALSE(account->domainItems());
    // Without a domain list the categories are absent, which is different from the empty list
    // returned when domains exist but carry no collected information.
    EXPECT_EQ(account->categories(), std::nullopt);
    // Three accounts were decoded with a second-stage failure, and each of them logged one line.
    EXPECT_EQ(console.lines().size(), 3u);
}

TEST(AccountModel, DomainNamesAndTheirEntries) {
    auto body = accountJSON();
    // One list element may hold several domains. domains() flattens them, so two elements with one
    // and two names give three names.
    body["domains"] = json::parse(R"([{"alpha": {}}, {"beta": {}, "third": {"domainURL": "policy"}}])");
    auto account = decodeAccount(body);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->domains(), (std::vector<std::string>{"alpha", "beta", "third"}));
    // Inside an account the address key is "domainUrl".
    EXPECT_FALSE(account->domainItems()->at(1).domains.at("third").domainURL);
    EXPECT_EQ(account->categories(), std::vector<std::string>{});
    EXPECT_TRUE(account->getCollectedInformation("Contact").empty());

    // A taxonomy value that is not a string, however deep in the list, discards the whole domain
    // list.
    body["domains"] = json::parse(R"([{"alpha": {"collectedInformation": [{"taxonomyType": 5}]}}])");
    EXPECT_FALSE(decodeAccount(body)->domainItems());

    // Decoded on its own, an entry does read the "domainURL" spelling that is ignored inside an
    // account. An empty list also stays distinct from a missing one.
    auto entry = DomainValue::decode(json{{"domainURL", "policy"}, {"sharedInformation", json::array()}});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->domainURL, std::optional<std::string>("policy"));
    ASSERT_TRUE(entry->sharedInformation);
    EXPECT_TRUE(entry->sharedInformation->empty());
    EXPECT_FALSE(entry->collectedInformation);
}

TEST(AccountModel, CategoriesAreCachedAtTheFirstReadWithDomains) {
    auto account = AccountModel::create();
    // With no domains there is nothing to cache, so this early read does not block the later one
    // from computing the categories.
    EXPECT_FALSE(account->categories());
    EXPECT_EQ(account->status(), StatusType::standard);
    auto domains = Domains::decode(json::parse(R"({"a.test": {"collectedInformation": [
        {"taxonomyType": "Contact", "taxonomyData": "email"}, {"taxonomyType": "Contact"}]}})"));
    ASSERT_TRUE(domains);
    account->setDomainItems(std::vector<Domains>{*domains});
    EXPECT_EQ(account->categories(), (std::vector<std::string>{"Contact"}));
    // Replacing the domains does not refresh the cached categories, while domains() follows the
    // new list at once. Code that changes the domains after reading the categories sees the old
    // ones.
    account->setDomainItems(std::vector<Domains>{});
    EXPECT_EQ(account->categories(), (std::vector<std::string>{"Contact"}));
    EXPECT_EQ(account->domains(), std::vector<std::string>{});
}

TEST(AccountModel, CollectedInformationMatchesNormalisedCategories) {
    auto domains = Domains::decode(json::parse(R"({"a.test": {"collectedInformation": [
        {"taxonomyType": "Online Activity", "taxonomyData": "browsing history"},
        {"taxonomyType": "FINANCIAL", "taxonomyData": "bank account"},
        {"taxonomyType": "PERSONAL_INFO", "taxonomyData": "SSN"},
        {"taxonomyData": "no type"}]}})"));
    ASSERT_TRUE(domains);
    auto values = domains->domains.at("a.test").retrievedCategoryValues();
    // Four entries give three categories, because the one without a type is skipped. The keys keep
    // the reply's spelling; just the values are title-cased, and "SSN" is left as it is.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(values.at("Online Activity"), std::vector<std::string>{"Browsing History"});

    auto account = AccountModel::create();
    // The same domain is added twice to show that values are gathered across the list without
    // removing duplicates.
    account->setDomainItems(std::vector<Domains>{*domains, *domains});
    // The reply's types are normalised before the comparison but the argument is not: "Online
    // Activity" is found as "OnlineActivity", "FINANCIAL" as "Financial" and "PERSONAL_INFO" as
    // "Personal". Callers must pass the normalised name.
    EXPECT_TRUE(account->getCollectedInformation("Online Activity").empty());
    EXPECT_EQ(account->getCollectedInformation("OnlineActivity"),
              (std::vector<std::string>{"Browsing History", "Browsing History"}));
    EXPECT_EQ(account->getCollectedInformation("Financial").size(), 2u);
    EXPECT_EQ(account->getCollectedInformation("Personal"), (std::vector<std::string>{"SSN", "SSN"}));
}

TEST(RiskStatus, OnlyZeroToThreeAreCases) {
    // Checks both ends of the range and the first value outside each; a number outside it gives no
    // status instead of a default.
    EXPECT_EQ(riskStatusFromRawValue(0), RiskStatus::breachAndDigitalMe);
    EXPECT_EQ(riskStatusFromRawValue(3), RiskStatus::noBreachAndDigitalMe);
    EXPECT_FALSE(riskStatusFromRawValue(4));
    EXPECT_FALSE(riskStatusFromRawValue(-1));
}

TEST(AccountDiscoveryResponseModel, OneBadAccountFailsTheReply) {
    auto reply = AccountDiscoveryResponseModel::decode(json{{"brandDetails", json::array()}});
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->accountModelsArray->empty());
    EXPECT_FALSE(reply->lastLoginTime);

    reply = AccountDiscoveryResponseModel::decode(
        json{{"brandDetails", json::array()}, {"lastLoginTime", "2021-03-04T05:06:07.999+0000"}, {"hashCode", "h"}});
    ASSERT_TRUE(reply);
    // Even .999 is cut off, so the result is the same second as in the account tests.
    EXPECT_EQ(reply->lastLoginTime, 1614834367);
    // Text that is no date leaves the login time empty, but a number in the same member fails the
    // reply.
    reply = AccountDiscoveryResponseModel::decode(json{{"brandDetails", json::array()}, {"lastLoginTime", "never"}});
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->lastLoginTime);
    EXPECT_FALSE(AccountDiscoveryResponseModel::decode(json{{"brandDetails", json::array()}, {"lastLoginTime", 1}}));

    EXPECT_FALSE(AccountDiscoveryResponseModel::decode(json{{"lastLoginTime", "2021-03-04T05:06:07.999+0000"}}));
    auto broken = accountJSON();
    broken.erase("emailAccount");
    auto failed = AccountDiscoveryResponseModel::decode(json{{"brandDetails", {accountJSON(), broken}}});
    ASSERT_FALSE(failed);
    // The path names the list index as well as the member, here the second account, so the failing
    // record can be found in a long reply.
    EXPECT_EQ(failed.error().codingPath, "brandDetails[1].emailAccount");

    auto two = AccountDiscoveryResponseModel::decode(json{{"brandDetails", {accountJSON(), accountJSON()}}});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->accountModelsArray->size(), 2u);
}

namespace {
// What a decoded reply holds, for comparing two reads of it.
json summary(const Decoded<AccountDiscoveryResponseModel>& reply) {
    // Two decodes never share account objects, so pointers cannot be compared; the contents are
    // turned into JSON instead. For a failure the path, kind and text are kept, which makes the
    // comparison cover the diagnostics too.
    if (!reply) {
        const auto& error = reply.error();
        return {{"error", error.codingPath}, {"kind", static_cast<int>(error.kind)}, {"text", error.debugDescription}};
    }
    json accounts = json::array();
    for (const auto& account : *reply->accountModelsArray) {
        json domains = json::array();
        if (account->domainItems()) {
            for (const auto& map : *account->domainItems()) {
                json entries = json::object();
                for (const auto& [name, value] : map.domains) {
                    entries[name] = {
                        {"url", value.domainURL ? json(*value.domainURL) : json()},
                        {"collected", value.collectedInformation ? json(*value.collectedInformation) : json()},
                        {"shared", value.sharedInformation ? json(*value.sharedInformation) : json()}};
                }
                domains.push_back(entries);
            }
        }
        // Writes an empty optional as null, so a missing value cannot pass for false, zero or an
        // empty list.
        auto optional = [](const auto& value) { return value ? json(*value) : json(); };
        accounts.push_back({{"name", optional(account->friendlyName)},
                            {"logo", optional(account->favoriteIconURLString)},
                            {"created", optional(account->accountCreatedTime)},
                            {"mailbox", optional(account->emailAccount)},
                            {"brandId", optional(account->brandId)},
                            {"favorite", optional(account->isFavorite)},
                            {"subscriber", optional(account->subscriberAccountId)},
                            {"isNew", optional(account->isNew())},
                            {"classification", optional(account->classification())},
                            {"domainNames", optional(account->domains())},
                            {"domains", account->domainItems() ? domains : json()}});
    }
    return {{"accounts", accounts}, {"lastLogin", reply->lastLoginTime ? json(*reply->lastLoginTime) : json()}};
}
}  // namespace

// Read from its text or from the parsed value, a reply gives the same records or the same failure, whatever is odd
// about it.
TEST(AccountDiscoveryResponseModel, ReadingTheTextGivesWhatReadingTheValueGives) {
    const std::string account = accountJSON().dump();
    const std::string replies[] = {
        R"({"brandDetails": [)" + account + "," + account + R"(], "lastLoginTime": "2021-03-04T05:06:07.999+0000",
            "hashCode": "h", "other": [{"x": "]}"}]})",
        R"({"brandDetails": []})",
        R"({"brandDetails": [], "lastLoginTime": null})",
        R"({"brandDetails": [], "lastLoginTime": 1})",
        R"({"lastLoginTime": "x"})",
        R"({"brandDetails": null})",
        R"({"brandDetails": {}})",
        R"([1])",
        R"({"brandDetails": [], "brandDetails": [)" + account + "]}",
        R"({"brandDetails": [{"brandName": "A", "brandName": null, "brandCreatedTime": "t", "emailAccount": "m",
            "classification": 1, "domains": []}]})",
        R"({"brandDetails": [{"brandName": "Caf\u00e9 \ud83d\ude00", "brandCreatedTime": "2021-03-04T05:06:07.890+0000",
            "emailAccount": "a@b.c", "classification": 2.0, "brandId": -0, "subscriberAccountId": 12345678901234567890,
            "domains": [{"b.test": {"domainUrl": null, "collectedInformation": null}, "a.test": {}}]}]})",
        R"({"brandDetails": [{"brandName": "A", "brandCreatedTime": "t", "emailAccount": "m", "newAccount": 1,
            "classification": 1, "domains": []}]})",
        R"({"brandDetails": [{"brandName": "A", "brandCreatedTime": "t", "emailAccount": "m", "domains": []}]})",
        R"({"brandDetails": [{"brandName": "A", "brandCreatedTime": "t", "emailAccount": "m", "classification": 1,
            "domains": [{"d.test": {"collectedInformation": [{"taxonomyType": "Contact", "taxonomyType": 5}]}}]}]})",
        R"({"brandDetails": [{"brandName": "A", "brandCreatedTime": "t", "emailAccount": "m", "classification": 1,
            "domains": [{"d.test": {"domainUrl": "one"}, "d.test": {"domainUrl": "two"}}]}]})",
        R"({"brandDetails": [{"brand\u004eame": "A", "brandCreatedTime": "t", "emailAccount": "m",
            "classification": 1, "domains": [{"d.test": {"collectedInformation": [{"k": "v\n"}]}}]}]})",
        R"({"brandDetails": [{"brandName": "A", "brandCreatedTime": "t", "emailAccount": "m", "classification": 1e2,
            "domains": []}]})",
    };
    platform::testing::ConsoleCapture console;
    for (const auto& text : replies) {
        // Adds the reply text to a failure message, since the loop runs the same check for all of
        // them.
        SCOPED_TRACE(text);
        auto reply = JSONText::parse(text);
        ASSERT_TRUE(reply);
        EXPECT_EQ(summary(AccountDiscoveryResponseModel::decode(*reply)),
                  summary(AccountDiscoveryResponseModel::decode(json::parse(text))));
    }
    auto good = JSONText::parse(replies[0]);
    // Confirms that a well-formed reply still carries its text. Otherwise the comparison above
    // could succeed with both sides read from parsed values.
    ASSERT_TRUE(good->text());
    auto read = AccountDiscoveryResponseModel::decode(*good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->accountModelsArray->size(), 2u);
    EXPECT_EQ(read->accountModelsArray->front()->getCollectedInformation("Contact"),
              (std::vector<std::string>{"Email Address", "Phone Number"}));
}

TEST(AccountDiscoveryProgress, StatusTextsAndTheRequest) {
    auto progress = AccountDiscoveryProgressResponseModel::decode(json{{"Status", "Completed"}});
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->status, AccountDiscoveryProgressStatus::completed);
    // Matching is by exact case. An unknown text such as "completed" decodes to a model without a
    // status, while a missing "Status" key, or one spelled "status", fails the decode.
    progress = AccountDiscoveryProgressResponseModel::decode(json{{"Status", "completed"}});
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->status);
    EXPECT_FALSE(AccountDiscoveryProgressResponseModel::decode(json::object()));
    EXPECT_FALSE(AccountDiscoveryProgressResponseModel::decode(json{{"status", "Running"}}));

    EXPECT_EQ(json(AccountDiscoveryProgressResponseModel{AccountDiscoveryProgressStatus::mlError, std::nullopt}),
              (json{{"Status", "MLError"}}));
    // A model without a status writes no key at all, and decoding that empty object fails, so this
    // form does not round-trip.
    EXPECT_EQ(json(AccountDiscoveryProgressResponseModel{}), json::object());

    AccountDiscoveryRequestModel request;
    // Setting no scan id leaves the key out instead of writing null.
    request.setupScanId(std::nullopt);
    EXPECT_EQ(json(request), json::object());
    request.setupScanId("1231");
    EXPECT_EQ(json(request), (json{{"scanId", "1231"}}));
    // The id is a text: "1231" is what gets written, and the number 1231 is refused, not
    // converted.
    EXPECT_FALSE(AccountDiscoveryRequestModel::decode(json{{"scanId", 1231}}));
}
