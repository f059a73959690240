/*
 * Tests the small views of the account list panel one at a time, with no screen around them: a
 * row, the filter and sort panel, the title bar, the pull handle and a section title, plus the
 * wording of the panel's title. Each view is created directly, given data or a press through its
 * own methods, and then read back through its public members. Spies take the delegates' places and
 * record what the views report. A row applies its data on the main queue, so the row tests must
 * run the loop until idle between setData and the checks.
 */
#include <gtest/gtest.h>

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailDescriptionModel.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountHeader.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountHeaderFilterView.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountTitleCell.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupTextView.h"
#include "Kestrova/Scenes/FootprintDetail/Views/PullView.h"
#include "KestrovaViz/Models/PersonalData.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Tests/Kestrova/Scenes/FootprintDetail/FootprintDetailPanelSupport.h"

namespace {

using Status = CorvaneStatusCategory;

// Keeps the filter and the account's id for each report in the order they came, so a test can
// check both how often the row reported and what it asked for.
struct CellSpy final : GroupAccountTitleCellDelegate {
    void didSelectWithAccount(const FilterSelection& filter, const viz::VizUserAccount& account) override {
        calls.emplace_back(filter, account.objectId());
    }
    std::vector<std::pair<FilterSelection, std::string>> calls;
};

// Besides recording, the delegate has to answer which appearance the list has. The answer is
// fixed, so what the panel does here cannot depend on a real list.
struct FilterSpy final : GroupAccountHeaderFilterDelegate {
    void didSelect(const FilterSelection& filter) override { selections.push_back(filter); }
    FootprintDetailAppearance getCurrentAppearance() override { return FootprintDetailAppearance::headerFilterList; }
    std::vector<FilterSelection> selections;
};

// Personal data is one field of the category "other" with one value, which is enough to bring up
// the row's privacy tag. Without it the list stays empty.
viz::VizUserAccount accountWith(Status state, bool personalData, bool favorite = false) {
    viztest::AccountOptions options;
    options.name = "account1";
    options.state = state;
    options.favorite = favorite;
    if (personalData)
        options.personalData.emplace_back(
            viz::LensType::personalData(makeDataCategory(CorvanePersonalDataCategory::other)),
            std::vector<std::string>{"x"});
    return viztest::account(options);
}

using FootprintViewsTest = scenetest::SceneTest;

TEST_F(FootprintViewsTest, ARowShowsItsDataOnlyOnceTheMainQueueRunsAndNeedsAllThreeParts) {
    auto cell = GroupAccountTitleCell::create({0, 0, 375, 112});
    const auto filter = FilterSelection::any(FilterType::all(), SortType::az);
    // The third part, the selected flag, is left out. The loop is drained before the check, so an
    // empty title means the data was refused and is not merely still waiting.
    cell->setData({accountWith(Status::safe, false), filter, std::nullopt});
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(cell->titleLabel->text(), "") << "without the selected flag nothing changes";
    cell->setData({accountWith(Status::safe, false), filter, false});
    // Read before the loop runs: setData has only queued the change at this point.
    EXPECT_EQ(cell->titleLabel->text(), "");
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(cell->titleLabel->text(), "account1");
    // The address comes from the defaults of viztest::account, as accountWith sets none.
    EXPECT_EQ(cell->emailLabel->text(), "me@example.com");
    EXPECT_TRUE(cell->leftImageView->image());
    // Unlike setData, the reset works at once, with no run of the loop before the checks. It also
    // puts the title's trailing space back to the value for a row without the badge.
    cell->prepareForReuse();
    EXPECT_EQ(cell->titleLabel->text(), "");
    EXPECT_FALSE(cell->leftImageView->image());
    EXPECT_DOUBLE_EQ(cell->bottomLineView->alpha(), 1);
    EXPECT_DOUBLE_EQ(cell->titleLabelTrailingConstraint->constant(),
                     GroupAccountTitleCell::newLabelHiddenTitleConstraint);
}

TEST_F(FootprintViewsTest, TagsAndBadgeFollowTheAccountsStateAndPersonalData) {
    struct Case {
        Status state;
        bool personalData;
        double privacy, breach, badge, breachTop, trailing;
    };
    // Read from an untouched cell, because the breach tag is expected at the privacy tag's own top
    // whenever there is no personal data to show.
    const double privacyTop = GroupAccountTitleCell::create()->privacyPolicyTopConstraint->constant();
    // An old breach with personal data shows both tags, so the breach tag moves to 12, and with no
    // badge the title keeps its 51 trailing. A new account with data has the badge, and the
    // trailing grows to 92, 41 more, so the title ends before it. A new breach shows the breach
    // tag and the badge together.
    const Case cases[] = {
        {Status::safe, false, 0, 0, 0, privacyTop, 51},      {Status::oldBreach, false, 0, 1, 0, privacyTop, 51},
        {Status::oldBreach, true, 1, 1, 0, 12, 51},          {Status::new_, true, 1, 0, 1, 12, 92},
        {Status::newBreach, false, 0, 1, 1, privacyTop, 92},
    };
    auto cell = GroupAccountTitleCell::create({0, 0, 375, 112});
    for (const auto& c : cases) {
        // One cell passes through all the cases, so a tag or constraint left over from the case
        // before shows up as a failure in the next.
        cell->prepareForReuse();
        cell->setData(
            {accountWith(c.state, c.personalData), FilterSelection::any(FilterType::all(), SortType::az), false});
        testsupport::runLoop().runUntilIdle();
        const auto label = std::string(toString(c.state)) + (c.personalData ? " with data" : "");
        EXPECT_DOUBLE_EQ(cell->privacyPolicyView->alpha(), c.privacy) << label;
        EXPECT_DOUBLE_EQ(cell->breachView->alpha(), c.breach) << label;
        EXPECT_DOUBLE_EQ(cell->newView->alpha(), c.badge) << label;
        EXPECT_DOUBLE_EQ(cell->newMaskView->alpha(), c.badge) << label;
        EXPECT_DOUBLE_EQ(cell->breachTopConstraint->constant(), c.breachTop) << label;
        EXPECT_DOUBLE_EQ(cell->titleLabelTrailingConstraint->constant(), c.trailing) << label;
    }
}

TEST_F(FootprintViewsTest, TheStarReportsTheWishWithTheRowsSortAndIgnoresOtherTags) {
    auto cell = GroupAccountTitleCell::create({0, 0, 375, 112});
    auto spy = std::make_shared<CellSpy>();
    cell->delegate = spy;
    // The row's own filter is new_, which the star must not hand on: it reports favorite to mark
    // the account or all to unmark it, and takes just the sort from here.
    const auto sorted = FilterSelection::any(FilterType::new_(), SortType::category);
    cell->setData({accountWith(Status::safe, false, true), sorted, false});
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(cell->favButton->tag(), GroupAccountTitleCell::favoriteActiveTag);
    cell->didPressButton(*cell->favButton);
    ASSERT_EQ(spy->calls.size(), 1u);
    EXPECT_EQ(spy->calls[0].first, FilterSelection::any(FilterType::all(), SortType::category));
    // The press does not touch the tag. The star changes when setData brings an account with
    // another favorite flag, as the next step does.
    EXPECT_EQ(cell->favButton->tag(), GroupAccountTitleCell::favoriteActiveTag) << "the star waits for new data";

    cell->setData({accountWith(Status::safe, false, false), sorted, false});
    testsupport::runLoop().runUntilIdle();
    cell->didPressButton(*cell->favButton);
    ASSERT_EQ(spy->calls.size(), 2u);
    EXPECT_EQ(spy->calls[1].first, FilterSelection::any(FilterType::favorite(), SortType::category));

    // The press is read from the button's tag, so a tag that is neither of the star's two states
    // must report nothing.
    cell->favButton->setTag(0);
    cell->didPressButton(*cell->favButton);
    EXPECT_EQ(spy->calls.size(), 2u);
}

TEST_F(FootprintViewsTest, TheFilterPanelShowsPushedSelectionsWithoutReportingThem) {
    auto panel = GroupAccountHeaderFilterView::create({0, 0, 375, 215});
    auto spy = std::make_shared<FilterSpy>();
    panel->delegate = spy;
    // A chosen button is known by its background alone, so the checks compare that colour.
    auto filled = [](const std::shared_ptr<ui::Button>& button) {
        return button->backgroundColor() == GroupAccountHeaderFilterView::selectedColor();
    };
    EXPECT_TRUE(filled(panel->filterAllButton));
    EXPECT_TRUE(filled(panel->sortAZButton));
    EXPECT_FALSE(filled(panel->filterNewButton));
    EXPECT_EQ(panel->filterNewButton->layer().borderColor, ui::Color::whiteColor());

    panel->updateSelection(FilterSelection::any(FilterType::new_(), SortType::category));
    EXPECT_TRUE(filled(panel->filterNewButton));
    EXPECT_TRUE(filled(panel->sortcategoryButton));
    EXPECT_FALSE(filled(panel->filterAllButton));
    EXPECT_FALSE(filled(panel->sortAZButton));
    panel->updateSelection(
        FilterSelection::any(FilterType::category(CorvaneDomainCategory::social), SortType::category));
    for (const auto& button :
         {panel->filterAllButton, panel->filterBreachButton, panel->filterNewButton, panel->filterFavoriteButton})
        EXPECT_FALSE(filled(button)) << "a category filter has no button";
    // Still empty after two pushed updates. If updateSelection reported back, a delegate that
    // pushes the selection in turn could loop.
    EXPECT_TRUE(spy->selections.empty());

    // A press of a button with no choice's tag changes nothing.
    panel->filterBreachButton->setTag(0);
    panel->didPressButton(*panel->filterBreachButton);
    EXPECT_TRUE(spy->selections.empty());
    // The alpha is read straight after each call, with no run of the loop between.
    panel->showSort(false, false);
    EXPECT_DOUBLE_EQ(panel->sortView->alpha(), 0);
    panel->showSort(true, false);
    EXPECT_DOUBLE_EQ(panel->sortView->alpha(), 1);
}

TEST_F(FootprintViewsTest, EveryButtonReportsItsFirstPressOnly) {
    auto panel = GroupAccountHeaderFilterView::create({0, 0, 375, 215});
    auto spy = std::make_shared<FilterSpy>();
    panel->delegate = spy;
    // The start is chosen so that the first press of each button changes something: favorite is
    // current, but its button comes third, when new has already replaced it. The second press then
    // repeats the current choice and must stay silent.
    panel->updateSelection(FilterSelection::any(FilterType::favorite(), SortType::brandCreation));
    for (const auto& button : {panel->filterBreachButton, panel->filterNewButton, panel->filterFavoriteButton,
                               panel->filterAllButton, panel->sortAZButton, panel->sortcategoryButton,
                               panel->sortCreationDateButton, panel->sortPrivacyPolicyButton}) {
        const auto before = spy->selections.size();
        panel->didPressButton(*button);
        panel->didPressButton(*button);
        EXPECT_EQ(spy->selections.size() - before, 1u) << button->accessibilityIdentifier();
    }
    // Filter and sort are kept apart: all, the last filter pressed, survives the four sort presses
    // that follow it.
    EXPECT_EQ(panel->currentSelection(), FilterSelection::any(FilterType::all(), SortType::privacyPolicy));
}

TEST_F(FootprintViewsTest, TheTitleBarsFilterButtonFlipsItsImageAndReportsEachTap) {
    struct TapSpy final : DetailViewTapDelegate {
        void dragInfoView(ui::PanGestureRecognizer&) override {}
        void tapInfoView() override {}
        void tapButton() override { ++taps; }
        int taps = 0;
    };
    auto header = GroupAccountHeader::create({0, 0, 375, 72});
    header->showFilter(false);
    EXPECT_TRUE(header->button->image()) << "the inactive filter image is an asset of the app";
    // This tap comes before a delegate is set, so the flip cannot depend on one. The second tap
    // flips back and is the one the spy counts.
    header->didTapButton();
    EXPECT_TRUE(header->isFilterActive()) << "without a delegate the look still flips";
    auto spy = std::make_shared<TapSpy>();
    header->tapDelegate = spy;
    header->didTapButton();
    EXPECT_FALSE(header->isFilterActive());
    EXPECT_EQ(spy->taps, 1);
    header->setTitle("x");
    // A missing title must clear the label and not leave the "x" standing.
    header->setTitle(std::nullopt);
    EXPECT_EQ(header->label->text(), "");
}

TEST_F(FootprintViewsTest, TheChevronsEndsFollowTheLevel) {
    // Where the stroke passes, on a 42 by 16 handle drawn at twice the size.
    struct Case {
        double level;
        ui::Point on, off;
    };
    // At level 0 the chevron's ends are up, at y 2.5, and at level 1 they are down, at 13.5.
    // Halfway the stroke is flat at y 8, the middle of the 16 high handle.
    const Case cases[] = {{0, {3, 2.5}, {3, 13.5}}, {1, {3, 13.5}, {3, 2.5}}, {0.5, {10, 8}, {10, 3}}};
    for (const auto& c : cases) {
        auto view = PullView::create({0, 0, 42, 16});
        view->setLevel(c.level);
        ui::ImageRenderer renderer({42, 16}, 2);
        auto image = renderer.image([&view](ui::GraphicsContext& context) { view->render(context); });
        ASSERT_TRUE(image);
        // Points become pixels by the renderer's scale of 2, so {3, 2.5} reads pixel 6, 5.
        auto alphaAt = [&image](ui::Point p) {
            return image->pixelColor(static_cast<int>(p.x * 2), static_cast<int>(p.y * 2)).alpha;
        };
        // The bounds leave room for the soft edge of the stroke instead of asking for full or zero
        // alpha.
        EXPECT_GT(alphaAt(c.on), 0.5) << c.level;
        EXPECT_LT(alphaAt(c.off), 0.1) << c.level;
    }
}

TEST_F(FootprintViewsTest, ASectionTitleKeepsItsTextOverReuseButClearsItsLabel) {
    auto view = GroupTextView::create({0, 0, 375, 32});
    view->setText("xxx");
    const auto shown = view->label()->attributedText();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->string(), "xxx");
    EXPECT_EQ(shown->attributesAt(0).kern, 0.5);
    view->prepareForReuse();
    // Either no attributed text or an empty one counts as cleared.
    EXPECT_FALSE(view->label()->attributedText() && !view->label()->attributedText()->empty());
    EXPECT_EQ(view->text(), "xxx");
    // The label now holds an empty attributed string, not none, so it can be dereferenced in the
    // check.
    view->setText(std::nullopt);
    EXPECT_EQ(view->label()->attributedText()->string(), "");
}

TEST_F(FootprintViewsTest, ThePanelTitleNamesTheFilterWithASingularForOneAccount) {
    struct Case {
        FilterType filter;
        long long count;
        std::string title;
    };
    // Only a count of exactly 1 takes the singular, so 0 reads "0 Accounts". Category and personal
    // data filters give an empty title whatever the count.
    const Case cases[] = {
        {FilterType::all(), 1, "1 Account"},
        {FilterType::all(), 0, "0 Accounts"},
        {FilterType::all(), 10, "10 Accounts"},
        {FilterType::new_(), 1, "1 New Account"},
        {FilterType::breached(), 3, "3 Breached Accounts"},
        {FilterType::favorite(), 2, "2 Favorites"},
        {FilterType::category(CorvaneDomainCategory::social), 1, ""},
        {FilterType::personalData(CorvanePersonalDataFieldCategory::ssn), 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FootprintDetailDescriptionModel::description(c.filter, c.count), c.title)
            << c.filter.title() << c.count;
}

}  // namespace
