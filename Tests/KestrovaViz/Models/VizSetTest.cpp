/*
 * Checks sets of accounts, their grouping into named sets, and collections of those. Items are
 * equal when their object ids are, so the helpers build accounts from an id and reduce results to
 * ids or sizes for comparison. Duplicates are treated differently by each way in: the VizSet
 * constructor and append() keep them, while appending(), grouping and a collection's append()
 * leave out an item already in the set concerned.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "KestrovaViz/Models/VizSet.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"

using viz::UserAccount;
using viz::VizNamedSet;
using viz::VizNamedSetCollection;
using viz::VizSet;
using viz::VizUserAccount;
using viztest::account;

namespace {

// Serves as the grouping key: the raw value of the domain category becomes the name of the set.
std::string byDomain(const UserAccount& a) { return a.domainCategory().rawValue(); }

std::vector<std::string> ids(const VizSet<VizUserAccount>& set) {
    std::vector<std::string> result;
    for (const auto& item : set.items) result.push_back(item.objectId());
    return result;
}

std::vector<std::int64_t> counts(const std::vector<VizNamedSet<VizUserAccount>>& sets) {
    std::vector<std::int64_t> result;
    for (const auto& named : sets) result.push_back(named.count());
    return result;
}

}  // namespace

// The groupMulti callback would name a set "x" for an item, but with no items no set is created.
TEST(VizSet, EmptySetGroupsIntoNothing) {
    VizSet<VizUserAccount> empty;
    for (const auto& grouping :
         {empty.group(byDomain), empty.groupMulti([](const UserAccount&) { return std::vector<std::string>{"x"}; })}) {
        EXPECT_EQ(grouping.count(), 0);
        EXPECT_EQ(grouping.totalCount(), 0);
        EXPECT_TRUE(grouping.isEmpty());
        EXPECT_TRUE(grouping.sortedAsc().empty());
        EXPECT_TRUE(grouping.sortedDesc().empty());
    }
}

// Equality is checked within one key, not over the whole input. A receives 1 and 3 and drops the
// second 1, keeping the name "first"; B receives 2 and its own 1. That leaves 2 + 2 = 4 of the
// five.
TEST(VizSet, GroupKeepsFirstOfEqualItemsPerKeyInInputOrder) {
    VizSet<VizUserAccount> set({account("1", "A", "first"), account("2", "B"), account("3", "A"),
                                account("1", "A", "second"), account("1", "B")});
    const auto grouping = set.group(byDomain);
    ASSERT_EQ(grouping.count(), 2);
    const auto a = grouping.setWithName("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(ids(a->set), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(a->set.items[0].name(), "first");
    EXPECT_EQ(ids(grouping.setWithName("B")->set), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(grouping.totalCount(), 4);
}

// Account 1 lists "x" twice but joins it once, and account 2 lists nothing and appears nowhere.
// The total counts memberships, 1 in x and 2 in y, not distinct accounts.
TEST(VizSet, GroupMultiJoinsEveryListedSetOnce) {
    VizSet<VizUserAccount> set({account("1"), account("2"), account("3")});
    const auto grouping = set.groupMulti([](const UserAccount& a) -> std::vector<std::string> {
        if (a.objectId() == "1") return {"x", "y", "x"};
        if (a.objectId() == "2") return {};
        return {"y"};
    });
    EXPECT_EQ(grouping.count(), 2);
    EXPECT_EQ(ids(grouping.setWithName("x")->set), (std::vector<std::string>{"1"}));
    EXPECT_EQ(ids(grouping.setWithName("y")->set), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(grouping.totalCount(), 3);
}

TEST(VizSet, MembershipAndPositions) {
    VizSet<VizUserAccount> set({account("1"), account("2"), account("1")});
    // With two equal items the first position is returned.
    EXPECT_EQ(set.indexFor(account("1")), 0);
    EXPECT_FALSE(set.indexFor(account("9")));
    // Positions outside 0 to 2 give an empty optional, negative ones included.
    EXPECT_FALSE(set.elementAt(3));
    EXPECT_FALSE(set.elementAt(-1));
    EXPECT_EQ(set.elementAt(1)->objectId(), "2");

    // appending() returns a new set and leaves this one alone. Account 2 is already there, so that
    // copy stays at 3, while account 4 makes 4.
    EXPECT_EQ(set.appending(account("2")).count(), 3);
    EXPECT_EQ(set.appending(account("4")).count(), 4);
    EXPECT_EQ(set.count(), 3);
    // append() changes the set in place and does not look for an equal item, so a second 2 takes
    // it to 4.
    set.append(account("2"));
    EXPECT_EQ(set.count(), 4);
}

TEST(VizNamedSetCollection, SortsBySizeKeepingEverySet) {
    // The ids are the name plus a number, such as "a0" and "a1", so no two items are equal.
    auto named = [](const std::string& name, int size) {
        VizSet<VizUserAccount> set;
        for (int i = 0; i < size; ++i) set.append(account(name + std::to_string(i)));
        return VizNamedSet<VizUserAccount>(set, name);
    };
    VizNamedSetCollection<VizUserAccount> collection({named("a", 3), named("b", 1), named("c", 2), named("d", 2)});
    EXPECT_EQ(counts(collection.sortedDesc()), (std::vector<std::int64_t>{3, 2, 2, 1}));
    EXPECT_EQ(counts(collection.sortedAsc()), (std::vector<std::int64_t>{1, 2, 2, 3}));
    // Sorting hands back a sorted list and leaves the collection's order as it was; sorting it in
    // place would have put "b" or another set first after sortedAsc().
    EXPECT_EQ(collection.sets[0].name(), "a");
}

// Names need not be unique, and the earliest set wins. contains() also goes by the name: the set
// asked about holds account 7, which is in neither.
TEST(VizNamedSetCollection, NamesAreLookedUpFirstMatchFirst) {
    VizNamedSetCollection<VizUserAccount> collection(
        {VizNamedSet<VizUserAccount>(VizSet<VizUserAccount>({account("1")}), "x"),
         VizNamedSet<VizUserAccount>(VizSet<VizUserAccount>({account("2")}), "x")});
    EXPECT_EQ(collection.setWithName("x")->set.items[0].objectId(), "1");
    EXPECT_FALSE(collection.setWithName("y"));
    EXPECT_TRUE(collection.contains(VizNamedSet<VizUserAccount>(VizSet<VizUserAccount>({account("7")}), "x")));
}

TEST(VizNamedSetCollection, AppendFilesByDomainCategory) {
    VizNamedSetCollection<VizUserAccount> collection;
    // An account built without a category is filed under "none", and the set of that name is
    // created on first use.
    collection.append(account("1"));
    ASSERT_EQ(collection.count(), 1);
    EXPECT_EQ(collection.sets[0].name(), "none");
    // An equal account in the same set is skipped.
    collection.append(account("1"));
    EXPECT_EQ(collection.totalCount(), 1);
    collection.append(account("2", "Shopping"));
    collection.append(account("3"));
    EXPECT_EQ(collection.count(), 2);
    EXPECT_EQ(ids(collection.sets[0].set), (std::vector<std::string>{"1", "3"}));
}

TEST(VizNamedSet, OneItemSetIsNamedByTheItemsDomainLens) {
    auto record = account("1", "Shopping");
    // The slot for the domain category accepts a lens of another kind, and the set takes its raw
    // value as the name all the same.
    record.setDomainCategory(viz::LensType::personalData(viztest::category("health")));
    VizNamedSet<VizUserAccount> named(record);
    EXPECT_EQ(named.name(), "health");
    EXPECT_EQ(named.count(), 1);
    EXPECT_EQ(named.appending(account("1")).count(), 1);
    // The name is fixed at creation; account 2 has no such category but does not change it.
    EXPECT_EQ(named.appending(account("2")).name(), "health");
}
