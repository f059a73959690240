/*
 * Checks how accounts are grouped, placed on the points of a sphere and joined by lines and
 * facets. Each test sets options on a processor, runs generateDisplayData and inspects the
 * resulting model. Expected positions come from the point generator itself, which must be given
 * the same radius and count as the processor for exact comparison to work. Facet and line totals
 * are checked against the known counts for a closed triangle mesh. The remaining tests cover
 * unusual groupings, repeated accounts, two threads at once and the default renderData.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "KestrovaViz/Computation/SphereDataProcessor.h"
#include "KestrovaViz/Computation/SpherePointGenerator.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"

using viz::AccountConnectionType;
using viz::IndexPath;
using viz::SphereDataProcessor;
using viz::VizUserAccount;
using viztest::account;

namespace {

// The options the app uses: no lines, no facets, radius 5, small groups first.
std::shared_ptr<SphereDataProcessor> appProcessor() {
    auto processor = SphereDataProcessor::create();
    processor->accountConnectionType = AccountConnectionType::none;
    processor->showFacets = false;
    processor->showNoFacets = false;
    processor->radius = 5.0f;
    return processor;
}

// Ids are the group name plus a running number, so {"A", 2} gives A0 and A1, both in group A. The
// accounts come out in the order of the list, group after group.
std::vector<VizUserAccount> accounts(const std::vector<std::pair<std::string, int>>& groups) {
    std::vector<VizUserAccount> result;
    for (const auto& [name, size] : groups)
        for (int i = 0; i < size; ++i) result.push_back(account(name + std::to_string(i), name));
    return result;
}

// Compares for exact equality, so the points must come from a call with the processor's own radius
// and account count. A position that is not found gives points.size().
std::size_t pointIndex(const std::vector<viz::Vector3>& points, const viz::Vector3& position) {
    return static_cast<std::size_t>(std::find(points.begin(), points.end(), position) - points.begin());
}

}  // namespace

TEST(SphereDataProcessor, EmptyAndSingleAccountLayouts) {
    auto processor = SphereDataProcessor::create();
    const auto state = viz::DefaultRenderingStateModel::create();
    const auto empty = processor->generateDisplayData({}, state);
    EXPECT_TRUE(empty->displayGroups.empty());
    EXPECT_TRUE(empty->grouplessFacets.empty());
    EXPECT_TRUE(empty->grouplessConnections.empty());
    // The state handed in must come back in the model, even when there are no accounts.
    EXPECT_EQ(empty->stateModel(), state);

    const auto one = processor->generateDisplayData({account("1", "A")});
    ASSERT_EQ(one->displayGroups.size(), 1u);
    const auto placed = one->accountViewModelAt({0, 0});
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->path(), (IndexPath{0, 0}));
    // The processor is left at its defaults, so this also fixes the default radius at 1.0.
    EXPECT_EQ(placed->position, viz::SpherePointGenerator::create()->generateFibonacciCoordinates(1.0, 1, false)[0]);
    // No state was passed in this call, and the model must have one all the same.
    EXPECT_TRUE(one->stateModel());
}

TEST(SphereDataProcessor, SmallGroupsFirstEachSeededAtTheLowestFreePoint) {
    const auto input = std::vector<VizUserAccount>{account("a1", "A"), account("a2", "A"), account("a3", "A"),
                                                   account("b1", "B"), account("b2", "B")};
    const auto points = viz::SpherePointGenerator::create()->generateFibonacciCoordinates(5.0, 5, false);
    const auto model = appProcessor()->generateDisplayData(input);
    ASSERT_EQ(model->displayGroups.size(), 2u);
    // B has two accounts and is placed first, on points 0 and 1. A then starts at 2, the lowest
    // point still free. Within a group the accounts keep their input order.
    const struct {
        IndexPath path;
        const char* id;
        std::size_t point;
    } expected[] = {{{0, 0}, "b1", 0}, {{0, 1}, "b2", 1}, {{1, 0}, "a1", 2}, {{1, 1}, "a2", 3}, {{1, 2}, "a3", 4}};
    for (const auto& e : expected) {
        const auto placed = model->accountViewModelAt(e.path);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->account()->objectId(), e.id);
        EXPECT_EQ(placed->path(), e.path);
        EXPECT_EQ(placed->position, points[e.point]) << e.id;
    }
    EXPECT_TRUE(model->grouplessFacets.empty());
    EXPECT_TRUE(model->displayGroups[1]->accountConnections.empty());

    auto bigFirst = appProcessor();
    // With the order turned round, A becomes group 0 and its first account takes point 0.
    bigFirst->renderingSmallToBigGroups = false;
    const auto reversed = bigFirst->generateDisplayData(input);
    EXPECT_EQ(reversed->accountAt({0, 0})->objectId(), "a1");
    EXPECT_EQ(reversed->accountViewModelAt({0, 0})->position, points[0]);
}

TEST(SphereDataProcessor, EveryGroupOccupiesOneContiguousPatch) {
    const auto input =
        accounts({{"A", 400}, {"B", 250}, {"C", 150}, {"D", 90}, {"E", 50}, {"F", 30}, {"G", 20}, {"H", 10}});
    const auto generator = viz::SpherePointGenerator::create();
    const auto points = generator->generateFibonacciCoordinates(5.0, static_cast<std::int64_t>(input.size()), false);
    // 1000 is the sum of the group sizes above and must follow if they change. Points up to 1.5
    // times the expected spacing apart count as neighbours.
    const double within = generator->minAndPointLeftOutCountDistances(1000, 0.08, 2.0, 5.0).min * 1.5;
    const auto neighbours = generator->nearestNeighbor(points, within);
    const auto model = appProcessor()->generateDisplayData(input);
    ASSERT_EQ(model->displayGroups.size(), 8u);

    // Collects the points of all groups. If two accounts shared a point, the set would end up
    // smaller than the input.
    std::set<std::size_t> allUsed;
    for (std::size_t g = 0; g < model->displayGroups.size(); ++g) {
        std::set<std::size_t> mine;
        for (const auto& placed : model->displayGroups[g]->accounts) {
            EXPECT_EQ(placed->groupIndex(), static_cast<std::int64_t>(g));
            mine.insert(pointIndex(points, placed->position));
        }
        // Walk the neighbour lists inside the group from one of its points.
        std::set<std::size_t> reached{*mine.begin()};
        std::vector<std::size_t> queue{*mine.begin()};
        // The vector is used as a stack, which is fine because only the set of reached points
        // matters and not their order. A point is pushed only when its insert succeeds, so each is
        // handled once and the loop ends.
        while (!queue.empty()) {
            const auto p = queue.back();
            queue.pop_back();
            for (auto q : neighbours[p])
                if (mine.contains(static_cast<std::size_t>(q)) && reached.insert(static_cast<std::size_t>(q)).second)
                    queue.push_back(static_cast<std::size_t>(q));
        }
        // A group split into two patches would leave points that the walk cannot reach, and the
        // sets would differ.
        EXPECT_EQ(reached, mine) << "group " << g;
        allUsed.insert(mine.begin(), mine.end());
    }
    EXPECT_EQ(allUsed.size(), input.size());
    // The smallest group comes first.
    EXPECT_EQ(model->displayGroups[0]->accounts.size(), 10u);
}

TEST(SphereDataProcessor, SameInputGivesTheSameLayout) {
    const auto input = accounts({{"A", 30}, {"B", 20}, {"C", 20}});
    auto processor = SphereDataProcessor::create();
    const auto first = processor->generateDisplayData(input);
    const auto second = processor->generateDisplayData(input);
    // The paths have to agree before the loop, which uses the first model's paths to look up view
    // models in both.
    ASSERT_EQ(first->paths(), second->paths());
    for (const auto& path : first->paths()) {
        EXPECT_EQ(first->accountViewModelAt(path)->position, second->accountViewModelAt(path)->position);
        // Dereferenced so that the view models themselves are compared and not their pointers.
        EXPECT_EQ(*first->accountViewModelAt(path), *second->accountViewModelAt(path));
    }
}

TEST(SphereDataProcessor, GroupConnectionsJoinCloseUnbreachedAccounts) {
    std::vector<VizUserAccount> input;
    // The last argument is true for a0 only, the one account the lines are expected to leave out.
    for (int i = 0; i < 12; ++i) input.push_back(account("a" + std::to_string(i), "A", std::nullopt, {}, i == 0));
    auto processor = SphereDataProcessor::create();
    processor->showFacets = false;
    const auto model = processor->generateDisplayData(input);
    const auto& lines = model->displayGroups[0]->accountConnections;
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        // Lines hold their accounts weakly, so the model must stay alive while they are read;
        // lock() would give null otherwise.
        const auto a = line->accountA.lock(), b = line->accountB.lock();
        ASSERT_TRUE(a && b);
        EXPECT_FALSE(a->hasBreach() || b->hasBreach());
        EXPECT_LT(viz::distance(a->position, b->position), 5.0f);
    }

    // The same processor is used again, so options must take effect on the next call and not only
    // at creation.
    processor->accountConnectionType = AccountConnectionType::none;
    EXPECT_TRUE(processor->generateDisplayData(input)->displayGroups[0]->accountConnections.empty());
}

TEST(SphereDataProcessor, FacetsCoverTheHullAndSplitByGroup) {
    const auto input = accounts({{"A", 60}, {"B", 40}});
    auto processor = SphereDataProcessor::create();
    // Lines are switched off because this test is about facets alone.
    processor->accountConnectionType = AccountConnectionType::none;
    const auto all = processor->generateDisplayData(input);
    std::size_t inGroups = 0;
    for (std::size_t g = 0; g < all->displayGroups.size(); ++g)
        for (const auto& facet : all->displayGroups[g]->facets) {
            ++inGroups;
            // A facet belongs to a group only if all three corners do; one that spans groups goes
            // to the groupless list.
            for (const auto& corner : {facet->accountA, facet->accountB, facet->accountC})
                EXPECT_EQ(corner.lock()->groupIndex(), static_cast<std::int64_t>(g));
        }
    EXPECT_GT(inGroups, 0u);
    EXPECT_FALSE(all->grouplessFacets.empty());
    // The 100 points are all on the hull, giving 2 * 100 - 4 = 196 facets. Each must be in exactly
    // one list, or the sum is off.
    EXPECT_EQ(inGroups + all->grouplessFacets.size(), 2 * input.size() - 4);

    // Turns off only the facets that span groups; showFacets is still on at this point.
    processor->showNoFacets = false;
    EXPECT_TRUE(processor->generateDisplayData(input)->grouplessFacets.empty());
    // The opposite pair of settings: with showFacets off, showNoFacets alone must not bring any
    // facets back.
    processor->showFacets = false;
    processor->showNoFacets = true;
    const auto none = processor->generateDisplayData(input);
    EXPECT_TRUE(none->grouplessFacets.empty());
    EXPECT_TRUE(none->displayGroups[0]->facets.empty());
}

TEST(SphereDataProcessor, HullConnectionsGiveEveryEdgeOnce) {
    const auto input = accounts({{"A", 30}, {"B", 20}});
    auto processor = SphereDataProcessor::create();
    processor->showFacets = false;
    processor->accountConnectionType = AccountConnectionType::showAllConnection;
    const auto model = processor->generateDisplayData(input);
    std::size_t total = model->grouplessConnections.size();
    for (const auto& group : model->displayGroups) total += group->accountConnections.size();
    // A closed triangle mesh with n corners has 3n - 6 edges, here 3 * 50 - 6 = 144. An edge
    // listed by both of its triangles would be counted twice and break the sum.
    EXPECT_EQ(total, 3 * input.size() - 6);
    for (const auto& line : model->grouplessConnections)
        EXPECT_NE(line->accountA.lock()->groupIndex(), line->accountB.lock()->groupIndex());
}

TEST(SphereDataProcessor, GroupingThatHandsOutTooManyAccountsStopsWithAnError) {
    auto processor = appProcessor();
    // Facets are on so that the test can show they are left out once the layout stops early.
    processor->showFacets = true;
    processor->groupingFunction = [](const std::vector<VizUserAccount>& all) {
        // Every account twice, under two names.
        return viz::VizNamedSetCollection<VizUserAccount>(
            {viz::VizNamedSet<VizUserAccount>(viz::VizSet<VizUserAccount>(all), "first"),
             viz::VizNamedSet<VizUserAccount>(viz::VizSet<VizUserAccount>(all), "second")});
    };
    // The capture has to exist before the layout runs, or the message would be missed.
    platform::testing::ConsoleCapture console;
    const auto model = processor->generateDisplayData(accounts({{"A", 6}}));
    // There are six accounts and so six points. The first set uses them all, the second finds none
    // left, and only the first group stays in the model.
    EXPECT_EQ(model->displayGroups.size(), 1u);
    EXPECT_TRUE(model->grouplessFacets.empty());
    EXPECT_EQ(console.lines(), std::vector<std::string>{"ERROR 0"});
}

TEST(SphereDataProcessor, RepeatedAccountLeavesAPointFree) {
    auto processor = SphereDataProcessor::create();
    processor->accountConnectionType = AccountConnectionType::none;
    const auto model = processor->generateDisplayData(
        {account("1", "A"), account("2", "A"), account("1", "A"), account("3", "A"), account("4", "A")});
    // Five accounts go in, but id 1 occurs twice, so four are placed while points are laid out for
    // five.
    EXPECT_EQ(model->paths().size(), 4u);
    bool someCornerEmpty = false;
    // The hull is built over all five points, so facets touching the unused one have a corner with
    // no account, and they are found among the groupless facets.
    for (const auto& facet : model->grouplessFacets)
        someCornerEmpty |= !facet->accountA.lock() || !facet->accountB.lock() || !facet->accountC.lock();
    EXPECT_TRUE(someCornerEmpty);
}

TEST(SphereDataProcessor, LayoutsRunSideBySideOnOtherThreads) {
    const auto input = accounts({{"A", 300}, {"B", 200}, {"C", 100}});
    auto processor = SphereDataProcessor::create();
    const auto expected = processor->generateDisplayData(input);
    std::shared_ptr<viz::RenderingDataModel> results[2];
    // Each thread writes its own slot and only reads the input; the processor is shared on
    // purpose. The results are read after both joins, so they need no lock.
    std::thread first([&] { results[0] = processor->generateDisplayData(input); });
    std::thread second([&] { results[1] = processor->generateDisplayData(input); });
    first.join();
    second.join();
    for (const auto& result : results) {
        ASSERT_EQ(result->paths(), expected->paths());
        for (const auto& path : expected->paths())
            EXPECT_EQ(result->accountViewModelAt(path)->position, expected->accountViewModelAt(path)->position);
    }
}

TEST(DataProcessor, DefaultRenderDataIsAnEmptyModel) {
    auto processor = SphereDataProcessor::create();
    const auto state = viz::DefaultRenderingStateModel::create();
    const auto model = processor->renderData(accounts({{"A", 3}}), nullptr, state);
    // Three accounts are given and still no group appears, while the state is passed through.
    EXPECT_TRUE(model->displayGroups.empty());
    EXPECT_EQ(model->stateModel(), state);
}
