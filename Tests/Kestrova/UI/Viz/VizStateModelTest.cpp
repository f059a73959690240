/*
 * Exercises the model that tracks what is selected in the chart: nothing, a filtered group of
 * accounts, or a group with one account picked. The newState functions only work out a state and
 * return it; nothing changes until a caller passes it to setCurrentState, which also moves the old
 * state into previousState. Questions such as isAccountDeselected compare those two. Filters are
 * resolved to index paths through the data model, which has to be set first.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Viz/VizStateModel.h"
#include "Tests/Kestrova/UI/Viz/VizTestAccounts.h"

namespace {

using C = CorvaneDomainCategory;
using S = CorvaneStatusCategory;

const viz::IndexPath modelP0{0, 0};
const viz::IndexPath modelP1{0, 1};
// Lies outside the groups used in the tap tests, so it stands for a tap on an account that the
// filter leaves out.
const viz::IndexPath p5{0, 5};

// The sort order is part of a selection's equality, so it is fixed here to leave the filter as the
// only difference.
FilterSelection anySelection(FilterType type) { return FilterSelection::any(type, SortType::az); }

viz::VizUserAccount sample(C category, S state = S::safe, std::vector<std::string> fields = {}) {
    viztest::AccountOptions given;
    given.category = category;
    given.state = state;
    // Without fields the account gets no personal data entry at all, rather than an empty one.
    if (!fields.empty()) {
        given.personalData.emplace_back(
            viz::LensType::personalData(makeDataCategory(CorvanePersonalDataCategory::contact)), std::move(fields));
    }
    return viztest::account(given);
}

// Ten accounts in four display groups, laid out as the library would.
struct LaidOut {
    std::shared_ptr<VizStateModel> state = VizStateModel::create();
    std::shared_ptr<viz::RenderingDataModel> model;
    // Members are initialised before this body runs, so state already exists when the model is
    // built with it. Each row becomes one section: finances 0, social 1, health 2 and other 3.
    // Shopping is left out on purpose, as the category without accounts.
    LaidOut() {
        model = viztest::model({{sample(C::finances), sample(C::finances, S::new_), sample(C::finances, S::oldBreach)},
                                {sample(C::social, S::newBreach), sample(C::social, S::safe, {"location"})},
                                {sample(C::health), sample(C::health, S::new_), sample(C::health)},
                                {sample(C::other), sample(C::other, S::safe, {"Location Data"})}},
                               state);
        state->setDataModel(model);
    }
};

}  // namespace

TEST(VizStateModel, StartsAtNoneAndRemembersThePreviousState) {
    auto model = VizStateModel::create();
    EXPECT_EQ(model->currentState(), VizState::none());
    EXPECT_EQ(model->previousState(), VizState::none());

    const auto group = VizState::selectGroup(anySelection(FilterType::all()), {modelP0, modelP1});
    // Has the same filter and paths as the group, so the picked account is the only difference
    // between the two states.
    const auto selected = VizState::selectGroupAndAccount(anySelection(FilterType::all()), {modelP0, modelP1}, modelP1);
    model->setCurrentState(group);
    model->setCurrentState(selected);
    EXPECT_EQ(model->previousState(), group);
    EXPECT_FALSE(model->isAccountDeselected());
    EXPECT_FALSE(model->isDoubleSelection());
    // Setting an equal state again is not skipped: it becomes the previous state too, and that
    // equality is how a second tap on the same account is recognised.
    model->setCurrentState(selected);
    EXPECT_EQ(model->previousState(), model->currentState());
    EXPECT_TRUE(model->isDoubleSelection());

    model->setCurrentState(group);
    // Deselecting means going from a picked account back to a group. Going on to none does not
    // count, and neither does setting a group after a group.
    EXPECT_TRUE(model->isAccountDeselected());
    model->setCurrentState(selected);
    model->setCurrentState(VizState::none());
    EXPECT_FALSE(model->isAccountDeselected());
    model->setCurrentState(group);
    model->setCurrentState(group);
    EXPECT_FALSE(model->isAccountDeselected());
}

TEST(VizStateModel, TapTransitions) {
    auto model = VizStateModel::create();
    const auto filter = anySelection(FilterType::new_());
    const std::vector<viz::IndexPath> paths{modelP0, modelP1};
    const auto group = VizState::selectGroup(filter, paths);
    const auto selected = VizState::selectGroupAndAccount(filter, paths, modelP1);
    struct Case {
        VizState from;
        std::optional<viz::IndexPath> tap;
        std::optional<VizState> expected;
    };
    // An expected nullopt means that the tap changes nothing. From a group, only a tap on one of
    // its paths picks an account. From a picked account, a tap on another path moves the pick, a
    // tap on the same one gives an equal state, and a tap elsewhere returns to the group. From
    // none, no tap leads anywhere.
    const Case cases[] = {
        {group, modelP0, VizState::selectGroupAndAccount(filter, paths, modelP0)},
        {group, p5, std::nullopt},
        {group, std::nullopt, std::nullopt},
        {selected, modelP1, selected},
        {selected, modelP0, VizState::selectGroupAndAccount(filter, paths, modelP0)},
        {selected, p5, group},
        {selected, std::nullopt, group},
        {VizState::none(), modelP0, std::nullopt},
        {VizState::none(), std::nullopt, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto result = model->newStateFor(c.from, c.tap);
        // Stops before the dereference below if only one side holds a state; the index in the
        // message says which row failed.
        ASSERT_EQ(result.has_value(), c.expected.has_value()) << "case " << i;
        if (result) {
            EXPECT_EQ(*result, *c.expected) << "case " << i;
            EXPECT_EQ(result->filterSelection(), filter) << "case " << i;
        }
    }
    model->setCurrentState(selected);
    // This variant takes no starting state but uses the current one, which is why it is set just
    // before.
    EXPECT_EQ(model->newStateForSelectedAccountAt(std::nullopt), group);
}

TEST(VizStateModel, FilterGroupsFollowTheRenderReadyModel) {
    LaidOut laid;
    const auto all = laid.state->newStateForFilter(anySelection(FilterType::all()));
    ASSERT_TRUE(all);
    // The sections hold 3 + 2 + 3 + 2 accounts.
    EXPECT_EQ(all->count(), 10u);
    EXPECT_EQ(all->paths(), laid.model->paths());

    const auto fresh = laid.state->newStateForFilter(anySelection(FilterType::new_()));
    // The path {1, 0} is a newBreach account: it counts as new here and appears again under
    // breached below.
    EXPECT_EQ(fresh->paths(), (std::vector<viz::IndexPath>{{0, 1}, {1, 0}, {2, 1}}));
    const auto breached = laid.state->newStateForFilter(anySelection(FilterType::breached()));
    // Old and new breaches both count, at {0, 2} and {1, 0}.
    EXPECT_EQ(breached->paths(), (std::vector<viz::IndexPath>{{0, 2}, {1, 0}}));
    const auto location = laid.state->newStateForFilter(
        anySelection(FilterType::personalData(CorvanePersonalDataFieldCategory::location)));
    // "location" and "Location Data" both match, the second after lower-casing.
    EXPECT_EQ(location->paths(), (std::vector<viz::IndexPath>{{1, 1}, {3, 1}}));
    const auto health = laid.state->newStateForFilter(anySelection(FilterType::category(C::health)));
    EXPECT_EQ(health->paths(), (std::vector<viz::IndexPath>{{2, 0}, {2, 1}, {2, 2}}));
    EXPECT_TRUE(health->isGroup());
    EXPECT_FALSE(health->hasSelectedAccount());

    const auto shopping = laid.state->newStateForFilter(anySelection(FilterType::category(C::shopping)));
    // A filter that matches nothing still gives a state, a group with no paths, so callers must
    // not take a returned state to mean that accounts were found.
    ASSERT_TRUE(shopping);
    EXPECT_TRUE(shopping->isGroup());
    EXPECT_TRUE(shopping->paths().empty());
}

TEST(VizStateModel, SectionOfACategory) {
    LaidOut laid;
    EXPECT_EQ(laid.state->section(C::finances), 0);
    // The number is the section in the laid-out model, not the place in the display order: other
    // is last of eight there but is section 3 here.
    EXPECT_EQ(laid.state->section(C::other), 3);
    EXPECT_EQ(laid.state->section(C::shopping), std::nullopt);
    // A model without laid-out data answers nullopt, as it does for a category without a section.
    EXPECT_EQ(VizStateModel::create()->section(C::finances), std::nullopt);
}

TEST(VizStateModel, FilterChoiceReplacesASelectionAndTapsFollow) {
    LaidOut laid;
    // A tap is judged against the current state, so the group has to be set before the tap below
    // can pick an account.
    laid.state->setCurrentState(*laid.state->newStateForFilter(anySelection(FilterType::all())));
    auto tapped = laid.state->newStateForSelectedAccountAt(viz::IndexPath{1, 1});
    ASSERT_TRUE(tapped);
    laid.state->setCurrentState(*tapped);
    // The chosen state is only computed, not set. The current state is still the account at {1, 1}
    // under the all filter, and the comparisons below are made against it.
    const auto chosen = *laid.state->newStateForFilter(anySelection(FilterType::breached()));
    EXPECT_FALSE(chosen.hasSelectedAccount());
    EXPECT_TRUE(laid.state->hasDifferentFilter(chosen));
    EXPECT_TRUE(laid.state->hasSameFilterDifferentAccount(
        VizState::selectGroupAndAccount(anySelection(FilterType::all()), laid.model->paths(), viz::IndexPath{0, 0})));
    EXPECT_TRUE(laid.state->hasSameSelectedAccount(*tapped));
}

// No data model has been set, yet the result is an empty group and not nullopt, so a filter can be
// chosen before the layout is ready. Its paths are not filled in later by this state itself; the
// filter has to be resolved again.
TEST(VizStateModel, WithoutARenderReadyModelAFilterGivesAnEmptyGroup) {
    auto model = VizStateModel::create();
    const auto state = model->newStateForFilter(anySelection(FilterType::all()));
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->isGroup());
    EXPECT_TRUE(state->paths().empty());
}
