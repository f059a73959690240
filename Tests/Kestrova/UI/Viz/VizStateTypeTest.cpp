/*
 * Checks the value that says which markers are highlighted: nothing, a group of index paths, or a
 * group with one account picked out of it. States are built through static factories from a few
 * shared paths and then queried for membership, selection, equality and differences from another
 * state. The path p3 stays out of the lists passed in, so it stands for a marker outside the
 * group.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Viz/VizStateType.h"

namespace {

const viz::IndexPath p0{0, 0};
const viz::IndexPath p1{0, 1};
const viz::IndexPath p2{0, 2};
const viz::IndexPath p3{0, 3};
const std::vector<viz::IndexPath> three{p0, p1, p2};

FilterSelection selection(FilterType type, SortType sort = SortType::az) { return FilterSelection::any(type, sort); }

}  // namespace

TEST(VizStateType, NoneHighlightsNothingYetReportsAllAToZ) {
    const auto none = VizState::none();
    EXPECT_EQ(none.count(), 0u);
    EXPECT_TRUE(none.paths().empty());
    EXPECT_FALSE(none.isGroup());
    EXPECT_FALSE(none.hasSelectedAccount());
    EXPECT_FALSE(none.contains(p0));
    EXPECT_FALSE(none.isSelectedAccount(p0));
    EXPECT_EQ(none.selectedAccount(), std::nullopt);
    EXPECT_EQ(none.filterSelection(), selection(FilterType::all()));
    // The filter selection alone reads as all, sorted A to Z, so isAll cannot be answered from the
    // filter; the empty state must stay distinct from a real all group.
    EXPECT_FALSE(none.isAll());
}

TEST(VizStateType, AllGroupContainsEveryPathOtherGroupsOnlyTheirOwn) {
    const auto all = VizState::stateFor(selection(FilterType::all()), three);
    EXPECT_EQ(all.count(), 3u);
    EXPECT_TRUE(all.isGroup());
    EXPECT_FALSE(all.hasSelectedAccount());
    EXPECT_TRUE(all.contains(p0));
    // p3 is not among the three paths given, so under the all filter membership does not depend on
    // the list, while count still does.
    EXPECT_TRUE(all.contains(p3));
    EXPECT_FALSE(all.isSelectedAccount(p0));

    const auto breached = VizState::selectGroup(selection(FilterType::breached()), three);
    EXPECT_TRUE(breached.contains(p0));
    EXPECT_FALSE(breached.contains(p3));

    const auto favourite = VizState::selectGroupAndAccount(selection(FilterType::favorite()), three, p1);
    EXPECT_TRUE(favourite.isGroup());
    EXPECT_TRUE(favourite.hasSelectedAccount());
    EXPECT_TRUE(favourite.contains(p0));
    EXPECT_FALSE(favourite.contains(p3));
    EXPECT_TRUE(favourite.isSelectedAccount(p1));
    EXPECT_FALSE(favourite.isSelectedAccount(p0));
    EXPECT_EQ(favourite.selectedAccount(), p1);
}

TEST(VizStateType, EqualityIgnoresFiltersButNotOrderOrCase) {
    // A change of filter with the same paths goes unnoticed by ==; callers that care about it need
    // hasDifferentFilter.
    EXPECT_EQ(VizState::selectGroup(selection(FilterType::new_()), {p0}),
              VizState::selectGroup(selection(FilterType::all()), {p0}));
    EXPECT_FALSE(VizState::selectGroup(selection(FilterType::all()), {p0, p1}) ==
                 VizState::selectGroup(selection(FilterType::all()), {p1, p0}));
    EXPECT_FALSE(VizState::selectGroup(selection(FilterType::all()), three) ==
                 VizState::selectGroupAndAccount(selection(FilterType::all()), three, p1));
    EXPECT_EQ(VizState::none(), VizState::none());
}

TEST(VizStateType, SelectionComparisons) {
    const auto filter = selection(FilterType::new_());
    const auto selecting = VizState::selectGroupAndAccount(filter, three, p1);
    const auto group = VizState::selectGroup(filter, three);
    EXPECT_TRUE(selecting.hasSameFilterDifferentAccount(group));
    EXPECT_FALSE(selecting.hasSameSelectedAccount(group));
    // Without a selected account both account comparisons are false, even for a state compared
    // with itself.
    EXPECT_FALSE(group.hasSameFilterDifferentAccount(group));
    EXPECT_FALSE(group.hasSameSelectedAccount(group));
    EXPECT_TRUE(selecting.hasSameSelectedAccount(selecting));
    EXPECT_FALSE(selecting.hasSameFilterDifferentAccount(selecting));

    const auto otherFilter = VizState::selectGroupAndAccount(selection(FilterType::breached()), three, p1);
    EXPECT_FALSE(selecting.hasSameSelectedAccount(otherFilter));
    EXPECT_FALSE(selecting.hasSameFilterDifferentAccount(otherFilter));
    EXPECT_TRUE(selecting.hasDifferentFilter(otherFilter));

    // none() reports all sorted A to Z, so it matches that group's filter; changing only the sort
    // to category already counts as a different filter.
    EXPECT_FALSE(VizState::none().hasDifferentFilter(VizState::selectGroup(selection(FilterType::all()), three)));
    EXPECT_TRUE(VizState::none().hasDifferentFilter(
        VizState::selectGroup(selection(FilterType::all(), SortType::category), three)));
}
