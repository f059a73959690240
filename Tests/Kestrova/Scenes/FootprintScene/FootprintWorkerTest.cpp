/*
 * Turns account snapshots into sphere records and checks what is kept, merged or left absent, then
 * follows such records into the sorted list and the selection of the scene. Small builders fill
 * only the fields a test cares about, and the tests hand the snapshots to FootprintWorker and read
 * the records back. The classification test starts one step earlier, from stored account models
 * and the shared AccountManager. The last test carries records on through SphereDataProcessor and
 * computeStateApplication, where the second call takes the state and order that the first one
 * returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Computation/SphereDataProcessor.h"
#include "Kestrova/Scenes/FootprintScene/FootprintStateSync.h"
#include "Kestrova/Scenes/FootprintScene/FootprintWorker.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"

namespace {

using Entries = std::vector<std::map<std::string, std::string>>;

// All three identifying fields are optional here so that a test can leave out any one of them.
// Everything else keeps the snapshot's own defaults, which the test of default values relies on.
FootprintAccountSnapshot snapshot(std::optional<std::int64_t> brandId, std::optional<std::string> name,
                                  std::optional<std::string> mailbox) {
    FootprintAccountSnapshot account;
    account.brandId = brandId;
    account.friendlyName = std::move(name);
    account.emailAccount = std::move(mailbox);
    return account;
}

std::map<std::string, std::string> entry(const std::string& type, const std::string& data) {
    return {{"taxonomyType", type}, {"taxonomyData", data}};
}

// The domains travel inside the account model, not in the snapshot itself. Brand, name and mailbox
// are filled in because without them there would be no record, and the callers dereference the
// result unchecked.
FootprintAccountSnapshot withDomains(std::vector<Domains> domains) {
    auto model = AccountModel::create();
    model->setDomainItems(std::move(domains));
    auto account = snapshot(1, "Site", "ann@gmail.com");
    account.account = model;
    return account;
}

TEST(FootprintWorker, AnAccountNeedsABrandANameAndAMailboxAndIsKnownByMailboxAndBrand) {
    FootprintWorker worker;
    auto converted =
        worker.convertAccounts({snapshot(42, "Amazon", "ann@gmail.com"), snapshot(std::nullopt, "A", "m"),
                                snapshot(1, std::nullopt, "m"), snapshot(2, "B", std::nullopt),
                                snapshot(42, "Amazon again", "ann@gmail.com"), snapshot(42, "Amazon", "b@x.com")});
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0].objectId(), "ann@gmail.com|42");
    EXPECT_EQ(converted[0].name(), "Amazon");
    EXPECT_EQ(converted[1].objectId(), "b@x.com|42");
    EXPECT_TRUE(worker.convertAccounts({}).empty());
}

// A stored account without a classification has no domain category on the sphere, not `other`; a code that the
// app files under `other` still gives `other`.
TEST(FootprintWorker, AnAccountWithoutAClassificationKeepsItsDomainCategoryAbsent) {
    auto stored = [](std::optional<std::int64_t> classification) {
        auto model = AccountModel::create();
        model->brandId = 7;
        model->friendlyName = "Site";
        model->emailAccount = "ann@gmail.com";
        if (classification) model->setClassification(*classification);
        return model;
    };
    const std::vector<std::pair<std::optional<std::int64_t>, std::optional<CorvaneDomainCategory>>> cases = {
        {std::nullopt, std::nullopt},
        {301, CorvaneDomainCategory::finances},
        {306, CorvaneDomainCategory::other},
    };
    FootprintWorker worker;
    for (const auto& [classification, category] : cases) {
        SCOPED_TRACE(classification ? std::to_string(*classification) : "no classification");
        auto taken = snapshots({stored(classification)}, AccountManager::sharedInstance());
        ASSERT_EQ(taken.size(), 1u);
        // Absence is checked at both stages, in the snapshot and in the finished record, so a
        // default slipped in at either one shows up here.
        EXPECT_EQ(taken.front().accountType, category);
        auto record = worker.convertAccount(taken.front());
        ASSERT_TRUE(record);
        EXPECT_EQ(corvaneDomainCategory(*record), category);
    }
}

TEST(FootprintWorker, OptionalFieldsTakeTheirDefaultsAndTheStateFollowsBreachAndNew) {
    FootprintWorker worker;
    auto plain = *worker.convertAccount(snapshot(1, "A", "m"));
    EXPECT_FALSE(plain.favorite());
    EXPECT_TRUE(plain.domains().empty());
    EXPECT_FALSE(plain.createdDate());
    EXPECT_FALSE(plain.bestDomain());
    EXPECT_TRUE(plain.personalDataItems().empty());

    auto dated = snapshot(1, "A", "m");
    // Zero is a real time, the start of the epoch, and not a missing value. A conversion that
    // tested the number instead of its presence would leave createdDate empty.
    dated.accountCreatedTime = 0;
    EXPECT_EQ(worker.convertAccount(dated)->createdDate()->timeIntervalSince1970(), 0.0);

    struct Case {
        bool breach;
        StatusType status;
        CorvaneStatusCategory expected;
    };
    // All four combinations of the two inputs: a breach is split by status into new and old, and
    // without a breach the status alone decides between new_ and safe.
    for (const auto& c : {Case{true, StatusType::new_, CorvaneStatusCategory::newBreach},
                          Case{true, StatusType::standard, CorvaneStatusCategory::oldBreach},
                          Case{false, StatusType::new_, CorvaneStatusCategory::new_},
                          Case{false, StatusType::standard, CorvaneStatusCategory::safe}}) {
        auto account = snapshot(1, "A", "m");
        account.hasBreach = c.breach;
        account.status = c.status;
        EXPECT_EQ(corvaneStatusCategory(*worker.convertAccount(account)), c.expected);
    }
}

TEST(FootprintWorker, PersonalDataComeFromTheFirstDomainThatHasAnyAndSharedTypesAreGrouped) {
    FootprintWorker worker;
    DomainValue sharedOnly;
    // A collected row of an unknown type does not make a.com the best domain, although that domain
    // comes before b.com.
    sharedOnly.collectedInformation = Entries{entry("Unheard Of", "x")};
    // Four rows become two items: Financial with "card number" and "bank account" in row order,
    // and Contact. The third row has no taxonomyData and adds no text to the Financial fields.
    sharedOnly.sharedInformation = Entries{entry("Financial", "card number"),
                                           entry("Contact", "phone"),
                                           {{"taxonomyType", "Financial"}},
                                           entry("Financial", "bank account")};
    DomainValue collected;
    collected.collectedInformation = Entries{entry("Contact", "email address")};
    auto converted = *worker.convertAccount(
        withDomains({Domains{}, Domains{{{"a.com", sharedOnly}}}, Domains{{{"b.com", collected}}}}));
    // The shared-only domain gives the items; the best domain is the first with collected data.
    EXPECT_EQ(converted.bestDomain(), "b.com");
    ASSERT_EQ(converted.personalDataItems().size(), 2u);
    // The order of the items is left open, so Financial is looked up by its raw value and not by
    // position.
    for (const auto& item : converted.personalDataItems()) {
        EXPECT_TRUE(item.shared());
        if (item.category().category()->rawValue() == "Financial") {
            EXPECT_EQ(item.fields, (std::vector<std::string>{"card number", "bank account"}));
        }
    }

    auto empty = *worker.convertAccount(withDomains({Domains{}, Domains{}}));
    EXPECT_FALSE(empty.bestDomain());
    EXPECT_TRUE(empty.personalDataItems().empty());
}

TEST(FootprintStateSync, ListSortsToleratesNamelessAccountsAndReusesAKnownOrder) {
    FootprintWorker worker;
    std::vector<FootprintAccountSnapshot> input;
    for (int index = 0; index < 40; ++index) {
        // Indexes divisible by three, 0 to 39, give 14 nameless accounts. The other 26 run from
        // N98 at index 1 down to N61 at index 38, so the names ascend against the input order and
        // sorting has real work to do.
        auto account = snapshot(
            index, index % 3 ? std::optional<std::string>("N" + std::to_string(99 - index)) : std::nullopt, "m");
        // An absent name would make the worker skip the account. An empty one keeps it, which is
        // how all 40 reach the list.
        if (!account.friendlyName) account.friendlyName = "";
        input.push_back(account);
    }
    auto processor = viz::SphereDataProcessor::create();
    processor->radius = 5;
    auto model = processor->generateDisplayData(worker.convertAccounts(input));
    auto all = VizState::selectGroup(FilterSelection::any(FilterType::all(), SortType::az), model->paths());
    auto first = computeStateApplication(all, false, VizState::none(), VizState::none(), model);
    EXPECT_EQ(first.listData.size(), 40u);
    EXPECT_FALSE(first.listState.hasSelectedAccount());
    // Once a state has been shown, a group without a selection selects its first listed account.
    auto again = computeStateApplication(all, true, first.sphereState, all, model, &first.order);
    EXPECT_EQ(again.order.sorted, first.order.sorted);
    ASSERT_TRUE(again.sphereState.selectedAccount());
    EXPECT_EQ(*again.sphereState.selectedAccount(), first.order.sorted.front()->path());
}

}  // namespace
