/*
 * Covers the model that keeps placed accounts in display groups: lookup by index path, counts per
 * personal data category, and comparison of two models. model() builds the groups with paths that
 * match their positions, and ids() reduces the results to object ids so that lists are easy to
 * compare. Paths in braces are written group first, then position, whereas IndexPath::make takes
 * them the other way round.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Models/RenderingDataModel.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"

using viz::IndexPath;
using viz::RenderingDataModel;
using viz::RenderingGroupModel;
using viz::VizUserAccountViewModel;
using viztest::account;
using viztest::personal;

namespace {

// Groups of placed accounts, each with the path its position gives it.
std::shared_ptr<RenderingDataModel> model(const std::vector<std::vector<viz::VizUserAccount>>& groups) {
    auto result = RenderingDataModel::create(viz::DefaultRenderingStateModel::create());
    for (std::size_t s = 0; s < groups.size(); ++s) {
        auto group = RenderingGroupModel::create();
        // The outer index is the group and the inner one the position within it, so in {{a, b},
        // {c}} account c gets the path {1, 0}.
        for (std::size_t r = 0; r < groups[s].size(); ++r)
            group->accounts.push_back(VizUserAccountViewModel::create(
                groups[s][r], IndexPath::make(static_cast<std::int64_t>(r), static_cast<std::int64_t>(s))));
        result->displayGroups.push_back(group);
    }
    return result;
}

std::vector<std::string> ids(const std::vector<std::shared_ptr<VizUserAccountViewModel>>& placed) {
    std::vector<std::string> result;
    // A placement without an account record shows as "-", since it has no object id to read.
    for (const auto& p : placed) result.push_back(p->account() ? p->account()->objectId() : "-");
    return result;
}

}  // namespace

TEST(RenderingDataModel, FreshModelIsEmpty) {
    const auto state = viz::DefaultRenderingStateModel::create();
    RenderingDataModel empty(state);
    EXPECT_EQ(empty.stateModel(), state);
    EXPECT_TRUE(empty.allNodes().empty());
    EXPECT_TRUE(empty.paths().empty());
    // Lookups on an empty model give nothing or an empty list, so callers can ask before any group
    // is filled.
    EXPECT_FALSE(empty.groupAt(0));
    EXPECT_FALSE(empty.accountViewModelAt({0, 0}));
    EXPECT_TRUE(empty.policyCategories().empty());
    EXPECT_TRUE(empty.policyKeys().empty());
    EXPECT_TRUE(empty.missingAccounts(empty).empty());
}

TEST(RenderingDataModel, LookupsByPositionStayInsideTheLists) {
    const auto m = model({{account("a"), account("b")}, {account("c")}});
    EXPECT_EQ(m->groupAt(1), m->displayGroups[1]);
    EXPECT_FALSE(m->groupAt(2));
    // Indices are signed, so the lower end needs a check of its own, here and for the position
    // within a group.
    EXPECT_FALSE(m->groupAt(-1));
    EXPECT_EQ(m->accountViewModelAt({0, 1})->account()->objectId(), "b");
    EXPECT_FALSE(m->accountViewModelAt({0, 2}));
    EXPECT_FALSE(m->accountViewModelAt({2, 0}));
    EXPECT_FALSE(m->accountViewModelAt({0, -1}));
    // Paths that lead nowhere are skipped and repeated ones are kept: {5, 0} vanishes and b
    // appears twice. The result can therefore be shorter than the request, and its positions need
    // not line up with it.
    EXPECT_EQ(ids(m->accountViewModelsAt({{0, 1}, {5, 0}, {0, 1}})), (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(m->accountAt({1, 0})->objectId(), "c");
    EXPECT_EQ(m->paths(), (std::vector<IndexPath>{{0, 0}, {0, 1}, {1, 0}}));
}

TEST(RenderingDataModel, AccountListsLeaveOutPlacedAccountsWithoutRecord) {
    auto m = model({{account("a")}});
    // This placement has an id and a category but no account record. Its path is given to match
    // where it lands, second in group 0.
    m->displayGroups[0]->accounts.push_back(
        VizUserAccountViewModel::create("bare", viztest::category("x"), false, IndexPath::make(1, 0)));
    EXPECT_EQ(m->accountViewModelsAt({{0, 0}, {0, 1}}).size(), 2u);
    // The same two paths give two view models but only one account, because the bare placement has
    // none to offer.
    EXPECT_EQ(m->accountsAt({{0, 0}, {0, 1}}).size(), 1u);
    EXPECT_FALSE(m->accountAt({0, 1}));
}

TEST(RenderingDataModel, FindsTheEarliestPlacementOfAnAccount) {
    const auto m = model({{account("a")}, {account("b"), account("a")}});
    auto renamed = account("a", std::nullopt, "Another name");
    // The search goes by object id, so the changed name does not matter. Account a is placed at
    // {0, 0} and {1, 1}, and the earlier path wins.
    EXPECT_EQ(m->dataForAccount(renamed)->path(), (IndexPath{0, 0}));
    EXPECT_FALSE(m->dataForAccount(account("z")));
}

TEST(RenderingDataModel, PolicyCategoriesGroupAccountsByPersonalData) {
    const auto m = model({{account("a", "X", std::nullopt, {personal("health"), personal("health")}),
                           account("b", "X", std::nullopt, {personal("health"), personal("contact")})},
                          {account("c"), account("d", "Y", std::nullopt, {personal("contact"), personal("zip")}),
                           account("e", "Y", std::nullopt, {personal("contact")})}});
    // Accounts are counted, not entries: contact has b, d and e, which makes 3, and health has a
    // and b, which makes 2, although a lists it twice. Account c has no personal data and adds
    // nothing. The largest category comes first.
    const auto categories = m->policyCategories();
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].name(), "contact");
    EXPECT_EQ(categories[0].count(), 3);
    EXPECT_EQ(categories[1].name(), "health");
    EXPECT_EQ(categories[1].count(), 2);
    // The larger set's name sorts first here, so positions and name order differ.
    EXPECT_EQ(m->policyKeys(), (std::vector<viz::PolicyKey>{{0, "contact"}, {1, "health"}, {2, "zip"}}));

    const auto small = model({{account("a", "X", std::nullopt, {personal("b-small")}),
                               account("b", "X", std::nullopt, {personal("z-large")}),
                               account("c", "X", std::nullopt, {personal("z-large")})}});
    // The number in a key is the category's place by size, while the keys themselves are sorted by
    // name. z-large has two accounts and place 0, yet it follows b-small, which has one account
    // and place 1.
    EXPECT_EQ(small->policyKeys(), (std::vector<viz::PolicyKey>{{1, "b-small"}, {0, "z-large"}}));
}

TEST(RenderingDataModel, ComparesModelsByAccountIdentity) {
    const auto old = model({{account("a"), account("b")}, {account("c")}});
    // Account c has moved, a has moved and carries other data, b is gone and d is new.
    const auto moved = model({{account("c")}, {account("d"), account("a", "Elsewhere")}});
    // Only accounts of the receiver that the argument lacks are listed. The new account d is not
    // reported, so swapping the two models gives a different answer.
    EXPECT_EQ(ids(old->missingAccounts(*moved)), (std::vector<std::string>{"b"}));
    EXPECT_EQ(ids(old->intersectedAccounts(*moved)), (std::vector<std::string>{"a", "c"}));
    // The view models returned are the receiver's own, not their counterparts in the argument, so
    // they still carry the old positions.
    EXPECT_EQ(old->intersectedAccounts(*moved)[0], old->displayGroups[0]->accounts[0]);

    EXPECT_TRUE(old->missingAccounts(*old).empty());
    EXPECT_EQ(ids(old->intersectedAccounts(*old)), (std::vector<std::string>{"a", "b", "c"}));

    const auto empty = model({});
    // Against an empty model every account is missing and none is shared.
    EXPECT_EQ(old->missingAccounts(*empty).size(), 3u);
    EXPECT_TRUE(old->intersectedAccounts(*empty).empty());
}

TEST(RenderingDataModel, PlacedAccountsWithoutRecordMatchEachOther) {
    auto withBare = model({{account("a")}});
    withBare->displayGroups[0]->accounts.push_back(
        VizUserAccountViewModel::create("bare", viztest::category("x"), false, IndexPath::make(1, 0)));
    auto otherBare = model({});
    otherBare->displayGroups.push_back(RenderingGroupModel::create());
    otherBare->displayGroups[0]->accounts.push_back(
        VizUserAccountViewModel::create("other", viztest::category("y"), true, IndexPath::make(0, 0)));
    // Two placements without a record count as the same account, even though their ids, categories
    // and flags differ. The bare one is thus found in both models and does not appear among the
    // missing below.
    EXPECT_EQ(ids(withBare->intersectedAccounts(*otherBare)), (std::vector<std::string>{"-"}));
    EXPECT_EQ(ids(withBare->missingAccounts(*otherBare)), (std::vector<std::string>{"a"}));
}

TEST(AccountConnectionType, RawValuesOutsideTheRangeGiveNone) {
    EXPECT_EQ(viz::accountConnectionTypeFromRawValue(2), viz::AccountConnectionType::showAllConnection);
    // 2 is the highest accepted value, and the numbers just outside the range on either side give
    // nothing.
    EXPECT_FALSE(viz::accountConnectionTypeFromRawValue(3));
    EXPECT_FALSE(viz::accountConnectionTypeFromRawValue(-1));
}
