/*
 * Exercises breach decoding, the detection of new breaches against saved records, and the risk
 * state an account derives from its alerts. Decoding starts from one valid body that the tests
 * alter a member at a time. Detection takes a raw reply and a storage object, reports ids the
 * storage lacks and saves them, so a second run over the same reply depends on what the first one
 * wrote. The derived state reads alerts through a source interface, and updateAccountModel must
 * run before the risk status or the links are inspected. In-memory doubles replace both
 * interfaces, which lets a test set and inspect their contents directly.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/BreachModels.h"
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"

using nlohmann::json;

namespace {
// A complete action. The position is text and the ids are numbers, and decoding insists on that
// difference.
json actionJSON() {
    return json::parse(R"({"actionName": "Change password", "alertActionDescription": "Pick a new one",
        "displayOrder": "1", "actionDescription": "Change it", "alertActionId": 5, "breachAlertId": 77,
        "actionDisposition": "Marked Skipped", "statusDisplayDate": "2021-05-01"})");
}

// A body that decodes as it stands. The braces matter: a list of pairs that each begin with a text
// becomes a JSON object, so dataClasses is an object with one key, while the braces around
// actionJSON() give an array of one.
json breachJSON(std::int64_t brandId = 17, const char* domain = "alpha.test") {
    return json{{"brandId", brandId},
                {"domain", domain},
                {"breachAlertId", 77},
                {"breachName", "Alpha leak"},
                {"breachOverview", "overview"},
                {"breachDetails", "details"},
                {"breachDate", "2020-01-02"},
                {"breachDisposition", "Resolved - Action Taken"},
                {"dataClasses", {{"Contact", {"Email Address", "PHONE Number"}}}},
                {"actions", {actionJSON()}},
                {"statusDisplayDate", "2021-05-01"}};
}

// Works on its own copy, so it can be nested inside a larger literal. An existing key is
// overwritten and a missing one is added.
json with(json base, const char* key, json value) {
    base[key] = std::move(value);
    return base;
}

// The user-defaults records of one signed-in user, in memory.
class MemoryActivityStorage final : public BreachActivityStorage {
public:
    // Empty until the first save, which is how a user without any record looks to the detection
    // code.
    std::optional<json> activity;
    std::optional<json> breaches;
    // Lets a test prove that a call saved nothing, which comparing contents could not show if
    // equal data were written again.
    int activityWrites = 0;

    std::optional<json> retrieveSavedActivityBreaches() const override { return activity; }
    // Replaces the whole record instead of merging, so whoever adds one entry must pass the
    // earlier ones along too.
    void saveActivityBreachDictionary(const json& dictionary) override {
        activity = dictionary;
        ++activityWrites;
    }
    std::optional<json> retrieveSavedBreaches() const override { return breaches; }
    void saveBreachDictionary(const json& dictionary) override { breaches = dictionary; }
};

// The account store's alerts, as the derived state reads them.
class FixedAlerts final : public BreachAlertSource {
public:
    // No list at all (nullopt) is distinct from an empty list, and it is the starting state.
    std::optional<std::vector<std::shared_ptr<BreachModel>>> alerts;
    // Set independently of the alerts; nothing here keeps the two in step.
    std::int64_t count = 0;

    std::optional<std::vector<std::shared_ptr<BreachModel>>> getAllBreachedAccounts() const override { return alerts; }
    std::int64_t breachCount() const override { return count; }
};

// Sets just what linking and risk depend on. The brand id, name and dates stay as create() leaves
// them.
std::shared_ptr<BreachModel> alertAt(
    const char* domain, const char* mailbox,
    BreachModel::BreachDisposition disposition = BreachModel::BreachDisposition::unresolved) {
    auto breach = BreachModel::create();
    breach->domain = domain;
    breach->emailAddress = mailbox;
    breach->breachDisposition = disposition;
    return breach;
}

// The domain gets an entry even without personal data, just an empty one, so the risk differs by
// collected information and not by the presence of the domain. The decode result is dereferenced
// unchecked, so these literals must stay decodable.
std::shared_ptr<AccountModel> accountAt(const char* domain, const char* mailbox, bool personalData) {
    auto account = AccountModel::create();
    account->emailAccount = mailbox;
    json entry =
        personalData
            ? json::parse(R"({"collectedInformation": [{"taxonomyType": "Contact", "taxonomyData": "email"}]})")
            : json::object();
    account->setDomainItems(std::vector<Domains>{*Domains::decode(json{{domain, entry}})});
    return account;
}
}  // namespace

TEST(BreachModel, DecodesABreachWithItsActions) {
    auto decoded = BreachModel::decode(breachJSON());
    ASSERT_TRUE(decoded) << decoded.error().description();
    auto breach = *decoded;
    EXPECT_EQ(breach->brandId, 17);
    EXPECT_EQ(breach->breachDisposition, BreachModel::BreachDisposition::resolved);
    EXPECT_EQ(breach->dataClasses->at("Contact").size(), 2u);
    ASSERT_EQ(breach->actions->size(), 1u);
    const auto& action = *breach->actions->front();
    EXPECT_EQ(action.actionDisposition, BreachAction::ActionDisposition::skipped);
    EXPECT_EQ(action.displayOrder, std::optional<std::string>("1"));
    EXPECT_EQ(action.alertActionId, 5);
    // The body has no keys for these members. The link to an account and the activity fields are
    // filled later, by updateAccountModel and by reading the saved record.
    EXPECT_FALSE(breach->emailAddress);
    EXPECT_FALSE(breach->associatedAccount.lock());
    EXPECT_FALSE(breach->breachDateAddedToActivity);
    EXPECT_FALSE(breach->noOfAccountsImpacted);
    EXPECT_FALSE(breach->breachSeenStatus);
}

TEST(BreachModel, DispositionsAreReadLeniently) {
    // Exact text decides, including case. Anything else, even a number or null, falls back to
    // unresolved instead of failing, so an unknown disposition cannot cost the user the whole
    // breach.
    const std::pair<json, BreachModel::BreachDisposition> breachCases[] = {
        {"Resolved", BreachModel::BreachDisposition::unresolved},
        {"Resolved - Action Taken", BreachModel::BreachDisposition::resolved},
        {"Dismissed - Already Addressed", BreachModel::BreachDisposition::addressed},
        {"Dismissed - Not Concerned", BreachModel::BreachDisposition::notconcerned},
        {"dismissed - not concerned", BreachModel::BreachDisposition::unresolved},
        {3, BreachModel::BreachDisposition::unresolved},
        {nullptr, BreachModel::BreachDisposition::unresolved},
    };
    for (const auto& [value, disposition] : breachCases) {
        auto body = breachJSON();
        body["breachDisposition"] = value;
        auto decoded = BreachModel::decode(body);
        ASSERT_TRUE(decoded) << value;
        EXPECT_EQ((*decoded)->breachDisposition, disposition) << value;
    }
    // A missing key takes the same fallback as a null one.
    auto missing = breachJSON();
    missing.erase("breachDisposition");
    EXPECT_EQ((*BreachModel::decode(missing))->breachDisposition, BreachModel::BreachDisposition::unresolved);

    // Actions follow the same rule with recommended as their fallback; one trailing space is
    // enough to trigger it.
    const std::pair<json, BreachAction::ActionDisposition> actionCases[] = {
        {"Marked Completed", BreachAction::ActionDisposition::completed},
        {"marked skipped", BreachAction::ActionDisposition::recommended},
        {"Marked Skipped ", BreachAction::ActionDisposition::recommended},
        {1, BreachAction::ActionDisposition::recommended},
        {nullptr, BreachAction::ActionDisposition::recommended},
    };
    for (const auto& [value, disposition] : actionCases) {
        auto body = actionJSON();
        body["actionDisposition"] = value;
        auto decoded = BreachAction::decode(body);
        ASSERT_TRUE(decoded) << value;
        EXPECT_EQ((*decoded)->actionDisposition, disposition) << value;
    }
    EXPECT_EQ(displayKey(BreachAction::ActionDisposition::completed), "QK_Action_Disposition_Marked_Completed");
    EXPECT_EQ(iconName(BreachAction::ActionDisposition::skipped), "actionSkippedImage");
    // The display label and the wire text differ. "Resolved" is what is shown, but decoding that
    // label gives unresolved, as the first case above proves, so toString is the form to send or
    // store.
    EXPECT_EQ(displayComment(BreachModel::BreachDisposition::resolved), "Resolved");
    EXPECT_EQ(toString(BreachModel::BreachDisposition::resolved), "Resolved - Action Taken");
}

TEST(BreachModel, RequiredMembersAndTheirKinds) {
    struct Case {
        const char* key;
        json value;  // null with `erase` removes the member
        bool erase;
        bool decodes;
    };
    // Presence and kind are separate demands: actions must be there but may be null, while
    // statusDisplayDate may be missing but not a number. Ids must be whole and fit 64 signed bits:
    // 17.0 passes and 17.5 fails, and both 18446744073709551615 and 1e20 exceed the limit of
    // 9223372036854775807. The smallest value is written as a subtraction because its digits alone
    // overflow the literal.
    const Case cases[] = {
        {"actions", nullptr, true, false},
        {"actions", nullptr, false, true},
        {"actions", json::array(), false, true},
        {"actions", json::array({json::object()}), false, false},
        {"statusDisplayDate", nullptr, true, true},
        {"statusDisplayDate", 5, false, false},
        {"brandId", "17", false, false},
        {"brandId", 17.0, false, true},
        {"brandId", 17.5, false, false},
        {"brandId", true, false, false},
        {"brandId", 18446744073709551615ULL, false, false},
        {"brandId", 1e20, false, false},
        {"breachAlertId", -9223372036854775807LL - 1, false, true},
        {"dataClasses", json::object(), false, true},
        {"dataClasses", json{{"Contact", "email"}}, false, false},
        {"dataClasses", nullptr, true, false},
        {"domain", nullptr, false, false},
        {"breachDate", nullptr, true, false},
    };
    for (const auto& testCase : cases) {
        auto body = breachJSON();
        if (testCase.erase) {
            body.erase(testCase.key);
        } else {
            body[testCase.key] = testCase.value;
        }
        // Several cases share a key, so the message prints the value too.
        EXPECT_EQ(BreachModel::decode(body).hasValue(), testCase.decodes) << testCase.key << " " << testCase.value;
    }
    auto withNullActions = breachJSON();
    withNullActions["actions"] = nullptr;
    EXPECT_FALSE((*BreachModel::decode(withNullActions))->actions);

    // An action needs its status date, unlike its breach; its position must be text.
    auto action = actionJSON();
    action.erase("statusDisplayDate");
    EXPECT_FALSE(BreachAction::decode(action));
    action = actionJSON();
    action["displayOrder"] = 1;
    // The faulty action sits inside a breach to show that the error path carries the list position
    // as well as the member name.
    auto failed = BreachModel::decode(with(breachJSON(), "actions", json::array({action})));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().codingPath, "actions[0].displayOrder");
}

TEST(BreachAccountsResponseModel, ReadsOptionalMembersAndFailsOnABadBreach) {
    // Both members are optional, but a single undecodable breach fails the whole reply. The
    // detection code below is more forgiving and skips such entries.
    auto decoded =
        BreachAccountsResponseModel::decode(json{{"emailAddress", "jane@gmail.com"}, {"breaches", {breachJSON()}}});
    ASSERT_TRUE(decoded);
    EXPECT_EQ((*decoded)->breaches->size(), 1u);
    auto empty = BreachAccountsResponseModel::decode(json{{"emailAddress", nullptr}});
    ASSERT_TRUE(empty);
    EXPECT_FALSE((*empty)->emailAddress);
    EXPECT_FALSE((*empty)->breaches);
    EXPECT_FALSE(BreachAccountsResponseModel::decode(json{{"breaches", {json::object()}}}));
}

TEST(BreachDetection, NewBrandIdsAreRecordedOncePerUser) {
    // This zone lies behind UTC, where a date read as UTC midnight and printed in local time would
    // slip to 2020-01-01. The expected text stays 2020-01-02.
    platform::testing::ScopedDeviceTimeZone zone("America/Chicago");
    MemoryActivityStorage storage;
    // Two ids survive: 17, counted once although it appears with two domains, and -4. The element
    // without breaches adds nothing, the stray text discards its whole list including the valid 9,
    // and in the last list the text id and the null date drop their breaches.
    json reply = json::array({
        json{{"breaches", {breachJSON(17), breachJSON(17, "again.test")}}},
        json{{"breaches", {breachJSON(-4)}}},
        json{{"emailAccount", "no breaches"}},
        json{{"breaches", {breachJSON(9), "not an object"}}},
        json{{"breaches", {with(breachJSON(30), "brandId", "30"), with(breachJSON(31), "breachDate", nullptr)}}},
    });

    auto found = BreachModel::checkForNewBreachesSinceLastLogin(reply, storage);
    ASSERT_EQ(found.size(), 3u);
    // The placeholder under the empty key comes along even when nothing is new, so callers cannot
    // take an empty map as the sign of no news.
    EXPECT_EQ(found.at(""), BreachModel::ActivityBreachModel{});
    EXPECT_EQ(found.at("17"), (BreachModel::ActivityBreachModel{"Alpha leak", "2020-01-02", "", false}));
    EXPECT_TRUE(found.count("-4"));
    ASSERT_TRUE(storage.activity);
    // Three entries were returned but two saved: the placeholder stays out of storage.
    EXPECT_EQ(storage.activity->size(), 2u);
    EXPECT_EQ(storage.activity->at("17"), found.at("17").propertyListRepresentation());

    auto stored = *storage.activity;
    // Both ids are now on record, so the placeholder is the sole result and the stored entries
    // stay equal.
    auto again = BreachModel::checkForNewBreachesSinceLastLogin(reply, storage);
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(*storage.activity, stored);
    EXPECT_EQ(storage.activityWrites, 2);

    // A reply that is not a list of objects yields the placeholder and writes nothing.
    auto notList =
        BreachModel::checkForNewBreachesSinceLastLogin(json::array({json{{"breaches", {breachJSON(50)}}}, 3}), storage);
    // Brand 50 is new and well formed; the 3 beside it is what makes the whole reply unusable.
    EXPECT_EQ(notList.size(), 1u);
    EXPECT_EQ(storage.activityWrites, 2);
}

TEST(BreachDetection, SinceLastSessionUsesTheBreachesRecord) {
    MemoryActivityStorage storage;
    // The numeric date on 18 would exclude it from the login check. This check reports it all the
    // same, since its result carries just an id and a name.
    json reply = json::array({json{{"breaches", {breachJSON(17), with(breachJSON(18), "breachDate", 1)}}}});
    auto found = BreachModel::checkForNewBreachesSinceLastSession(reply, storage);
    EXPECT_EQ(found, (std::map<std::string, std::string>{{"17", "Alpha leak"}, {"18", "Alpha leak"}}));
    // The first call saved both ids, so the second finds nothing, and no placeholder is added
    // here.
    EXPECT_TRUE(BreachModel::checkForNewBreachesSinceLastSession(reply, storage).empty());

    // An id without a name, or a name without an id, is not saved: the record still holds just 17
    // and 18.
    BreachModel::saveBrandIdsToUserDefaults(std::nullopt, "name", storage);
    BreachModel::saveBrandIdsToUserDefaults(19, std::nullopt, storage);
    EXPECT_EQ(storage.breaches->size(), 2u);
    BreachModel::saveBrandIdsToUserDefaults(19, "Beta", storage);
    EXPECT_EQ(storage.breaches->at("19"), "Beta");
}

TEST(BreachDetection, ActivityRecordsAndTheUnseenQuestion) {
    MemoryActivityStorage storage;
    auto breach = BreachModel::create();
    // Without an id, and then with an id but no saved record, the answer is no: unseen means
    // recorded and not yet seen.
    EXPECT_FALSE(breach->checkUserHasUnseenBreaches(storage));
    breach->brandId = 17;
    EXPECT_FALSE(breach->checkUserHasUnseenBreaches(storage));

    BreachModel::checkForNewBreachesSinceLastLogin(json::array({json{{"breaches", {breachJSON(17)}}}}), storage);
    // The breach has not read its record yet, so this answer comes from storage and not from the
    // object's own fields.
    EXPECT_TRUE(breach->checkUserHasUnseenBreaches(storage));
    breach->readActivityBreachesFromUserDefaults(storage);
    EXPECT_EQ(breach->breachDateAddedToActivity, std::optional<std::string>(""));
    EXPECT_FALSE(breach->breachSeenStatus);

    // Saving under an id that exists replaces its entry, here turning the seen flag on. The breach
    // object shows the new date after it reads the record again.
    BreachModel::saveActivityBreachModelToUserDefaults(17, {"Alpha leak", std::nullopt, "2024-06-01", true}, storage);
    EXPECT_FALSE(breach->checkUserHasUnseenBreaches(storage));
    breach->readActivityBreachesFromUserDefaults(storage);
    EXPECT_EQ(breach->breachDateAddedToActivity, std::optional<std::string>("2024-06-01"));
    EXPECT_TRUE(breach->breachSeenStatus);

    // A record without a name still writes an entry that reads back.
    BreachModel::ActivityBreachModel unnamed;
    EXPECT_EQ(unnamed.propertyListRepresentation().at("activityBreachName"), "");
    EXPECT_TRUE(BreachModel::ActivityBreachModel::fromDictionary(unnamed.propertyListRepresentation()));

    // The reported date was saved as nullopt and returns as empty text, so the round trip does not
    // preserve the difference.
    auto readBack = BreachModel::ActivityBreachModel::fromDictionary(storage.activity->at("17"));
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->activityBreachReportedDate, std::optional<std::string>(""));
    // A lone name is not enough, and with all four keys present a seen flag held as text still
    // makes the entry unreadable.
    EXPECT_FALSE(BreachModel::ActivityBreachModel::fromDictionary(json{{"activityBreachName", "x"}}));
    EXPECT_FALSE(BreachModel::ActivityBreachModel::fromDictionary(json{{"activityBreachName", "x"},
                                                                       {"activityBreachReportedDate", ""},
                                                                       {"breachDateAddedToActivity", ""},
                                                                       {"breachSeenStatus", "false"}}));
}

TEST(DerivedBreachState, LinksTheFirstAlertForTheDomainAtTheSameMailbox) {
    platform::testing::ScopedDeviceTimeZone zone("Asia/Tokyo");
    FixedAlerts store;
    auto account = accountAt("alpha.test", "b@gmail.com", true);
    EXPECT_FALSE(account->getAccountBreach(store));

    store.alerts = {{alertAt("other.test", "b@gmail.com"), alertAt("alpha.test", "a@gmail.com"),
                     alertAt("alpha.test", "b@gmail.com")}};
    EXPECT_FALSE(account->getAccountBreach(store));
    account->updateAccountModel(store);
    EXPECT_EQ(account->riskStatus, RiskStatus::digitalMeOnly);

    // With the matching alert placed first, the link forms in both directions. The alert's side is
    // a weak pointer, so it does not keep the account alive.
    auto own = alertAt("alpha.test", "b@gmail.com");
    store.alerts = {{own, alertAt("alpha.test", "a@gmail.com")}};
    account->updateAccountModel(store);
    EXPECT_EQ(account->associatedBreachAccountModel, own);
    EXPECT_EQ(own->associatedAccount.lock(), account);
    EXPECT_EQ(account->riskStatus, RiskStatus::breachAndDigitalMe);
    EXPECT_EQ(account->rawRiskStatus(), 0);
    EXPECT_TRUE(account->hasBreach(store));

    auto bare = AccountModel::create();
    // Until updateAccountModel has run, the raw status is -1, which keeps "not computed" apart
    // from the 0 of breachAndDigitalMe.
    EXPECT_EQ(bare->rawRiskStatus(), -1);
    bare->emailAccount = "b@gmail.com";
    // The mailbox matches an alert but the account has no domains, so nothing can be linked.
    bare->updateAccountModel(store);
    EXPECT_EQ(bare->riskStatus, RiskStatus::noBreachAndDigitalMe);
}

TEST(DerivedBreachState, DismissedAlertsCountForRiskButNotAsBreached) {
    struct Case {
        BreachModel::BreachDisposition disposition;
        bool personalData;
        bool breached;
        RiskStatus risk;
    };
    // Two answers from one alert: hasBreach ignores the addressed and notconcerned dispositions,
    // while the risk counts the alert whatever its disposition. Personal data then chooses between
    // breachOnly and breachAndDigitalMe.
    const Case cases[] = {
        {BreachModel::BreachDisposition::unresolved, true, true, RiskStatus::breachAndDigitalMe},
        {BreachModel::BreachDisposition::resolved, false, true, RiskStatus::breachOnly},
        {BreachModel::BreachDisposition::addressed, false, false, RiskStatus::breachOnly},
        {BreachModel::BreachDisposition::notconcerned, true, false, RiskStatus::breachAndDigitalMe},
    };
    for (const auto& testCase : cases) {
        // A fresh store and account for each case keep a link from one disposition out of the
        // next.
        FixedAlerts store;
        store.alerts = {{alertAt("alpha.test", "b@gmail.com", testCase.disposition)}};
        auto account = accountAt("alpha.test", "b@gmail.com", testCase.personalData);
        account->updateAccountModel(store);
        EXPECT_EQ(account->hasBreach(store), testCase.breached) << toString(testCase.disposition);
        EXPECT_EQ(account->riskStatus, testCase.risk) << toString(testCase.disposition);
    }
}

TEST(DerivedBreachState, CombinedDataClassesAreLowerCaseLines) {
    FixedAlerts store;
    auto breach = *BreachModel::decode(breachJSON());
    // With a breach count of zero the result is an empty list, even though this breach has data
    // classes.
    EXPECT_EQ(breach->getCombinedDataClasses(store), std::vector<std::string>{});
    store.count = 1;
    // Each class becomes its own lower-case string ending in a line break.
    EXPECT_EQ(breach->getCombinedDataClasses(store), (std::vector<std::string>{"email address\n", "phone number\n"}));
    breach->dataClasses = std::map<std::string, std::vector<std::string>>{};
    // No classes while breaches exist gives no value, as opposed to the empty list above.
    EXPECT_FALSE(breach->getCombinedDataClasses(store));
    // The accented capital must be lowered too, which plain byte-wise ASCII lowering would leave
    // unchanged.
    breach->dataClasses = std::map<std::string, std::vector<std::string>>{{"Names", {"ÉLODIE"}}};
    EXPECT_EQ(breach->getCombinedDataClasses(store), std::vector<std::string>{"élodie\n"});
}
