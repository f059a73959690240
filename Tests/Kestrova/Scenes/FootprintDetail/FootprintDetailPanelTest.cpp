/*
 * Drives the footprint panel through its open states and checks frames, section titles, row reuse,
 * delegate reports and recorded actions. The usual path is to build accounts in the order of a
 * sort, show them with a matching state, open the panel by its handle, act through the driver and
 * let it settle before reading anything. Taps and drags change the appearance inside the panel and
 * are reported to the spy, while a tapped star is merely reported and changes its look once new
 * data is passed in.
 */
#include <gtest/gtest.h>

#include <set>

#include "Kestrova/Scenes/FootprintDetail/Views/GroupTextView.h"
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"
#include "Platform/Text/Text.h"
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"
#include "Platform/UI/Drawing/Image.h"
#include "Tests/Kestrova/Scenes/FootprintDetail/FootprintDetailPanelSupport.h"

using namespace footprintpaneltest;
using Appearance = FootprintDetailAppearance;

namespace {

// The state mapping is checked without a panel. The two toggles are not mirror images: from header
// the list toggle opens the filter panel too, and from headerList or headerFilterList it closes
// everything, while the filter toggle leaves the list as it was.
TEST(FootprintDetailAppearanceTest, TogglesLeadToTheirStates) {
    struct Case {
        Appearance from, list, filter;
    };
    const Case cases[] = {{Appearance::header, Appearance::headerFilterList, Appearance::headerFilter},
                          {Appearance::headerList, Appearance::header, Appearance::headerFilterList},
                          {Appearance::headerFilter, Appearance::headerFilterList, Appearance::header},
                          {Appearance::headerFilterList, Appearance::header, Appearance::headerList}};
    for (const auto& c : cases) {
        EXPECT_EQ(toggledList(c.from), c.list) << static_cast<int>(c.from);
        EXPECT_EQ(toggledFilter(c.from), c.filter) << static_cast<int>(c.from);
    }
}

using FootprintPanelTest = PanelTest;

TEST_F(FootprintPanelTest, EachOpenStateHasItsFrameLayersAndLookAndIsReportedOnce) {
    show(groupState(allBy(SortType::az), 12), accounts(12));
    auto title = std::static_pointer_cast<ui::View>(panel_->titleHeader);
    auto filter = std::static_pointer_cast<ui::View>(panel_->filterHeader);
    auto handle = driver_->find("footprintDetailHandle");
    const double handleHeight = FootprintDetailViewController::draggableViewHeight;

    // Closed: the title bar and the handle hanging under it.
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), closed + handleHeight);
    EXPECT_DOUBLE_EQ(frameOf(handle).y(), closed);
    EXPECT_DOUBLE_EQ(frameOf(title).height(), closed);
    EXPECT_EQ(list(), nullptr) << "the list is hidden";
    EXPECT_DOUBLE_EQ(panel_->titleHeader->lineView->alpha(), 1);
    screenshot("Closed");

    // The filter button: only the sort-and-filter panel, directly under the title bar, sort row hidden.
    ASSERT_TRUE(driver_->tap("footprintDetailFilterButton"));
    driver_->advance(0.1);
    // The presentation frame is what shows while the animation runs, so a height strictly between
    // start and end proves that the change is animated rather than a jump.
    const double midway = panel_->view()->presentationFrame().height();
    EXPECT_GT(midway, closed + handleHeight);
    EXPECT_LT(midway, closed + FootprintDetailViewController::filterHeaderVizHeight);
    driver_->settle();
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), closed + FootprintDetailViewController::filterHeaderVizHeight);
    EXPECT_DOUBLE_EQ(frameOf(filter).y(), closed);
    EXPECT_DOUBLE_EQ(frameOf(filter).height(), FootprintDetailViewController::filterHeaderVizHeight);
    EXPECT_DOUBLE_EQ(panel_->filterHeader->sortView->alpha(), 0);
    EXPECT_DOUBLE_EQ(panel_->titleHeader->lineView->alpha(), 0);
    EXPECT_TRUE(panel_->titleHeader->isFilterActive());
    EXPECT_EQ(list(), nullptr) << "the list is hidden";
    screenshot("Filter");

    // The filter panel covers the handle; the filter button closes it again.
    EXPECT_FALSE(driver_->tap("footprintDetailHandle"));
    ASSERT_TRUE(driver_->tap("footprintDetailFilterButton"));
    driver_->settle();
    EXPECT_EQ(panel_->currentAppearance(), Appearance::header);

    // The handle opens both: the 215-point panel with its sort row, the list under it, the handle at the bottom.
    ASSERT_TRUE(driver_->tap("footprintDetailHandle"));
    driver_->settle();
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), full);
    EXPECT_DOUBLE_EQ(frameOf(handle).y(), full - handleHeight);
    EXPECT_DOUBLE_EQ(frameOf(filter).y(), closed);
    EXPECT_DOUBLE_EQ(frameOf(filter).height(), FootprintDetailViewController::filterHeaderListHeight);
    EXPECT_DOUBLE_EQ(panel_->filterHeader->sortView->alpha(), 1);
    EXPECT_DOUBLE_EQ(panel_->filterHeader->bottomLine->alpha(), 0);
    EXPECT_DOUBLE_EQ(panel_->draggableView->animatedLineView()->level(), 1);
    // Fetched once the list shows and kept, because the drags below need the view itself and
    // list() gives null again after closing.
    auto collection = list();
    ASSERT_NE(collection, nullptr) << "the list shows";
    EXPECT_DOUBLE_EQ(frameOf(collection).y(), closed + FootprintDetailViewController::filterHeaderListHeight);
    EXPECT_DOUBLE_EQ(frameOf(collection).maxY(), full - handleHeight);
    screenshot("FilterList");

    // Scrolling the list folds the sort-and-filter panel away; the list then starts under the title bar.
    ASSERT_TRUE(driver_->drag(collection, {0, -120}));
    driver_->settle();
    EXPECT_EQ(panel_->currentAppearance(), Appearance::headerList);
    EXPECT_DOUBLE_EQ(frameOf(collection).y(), closed);
    EXPECT_LE(frameOf(filter).maxY(), closed);
    EXPECT_FALSE(panel_->titleHeader->isFilterActive());
    screenshot("List");
    ASSERT_TRUE(driver_->drag(collection, {0, -120}));
    driver_->settle();
    EXPECT_EQ(panel_->currentAppearance(), Appearance::headerList)
        << "scrolling with only the list open changes nothing";

    // The handle closes it all; once the movement ends the list hides and the filter panel waits behind the bar.
    ASSERT_TRUE(driver_->tap("footprintDetailHandle"));
    driver_->settle();
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), closed + handleHeight);
    EXPECT_EQ(list(), nullptr) << "the list is hidden";
    EXPECT_DOUBLE_EQ(frameOf(filter).height(), FootprintDetailViewController::filterHeaderVizHeight);
    // The panel waits with its lower edge exactly on the title bar's, so nothing of it hangs out
    // below the bar.
    EXPECT_DOUBLE_EQ(frameOf(filter).y(), closed - FootprintDetailViewController::filterHeaderVizHeight);
    EXPECT_DOUBLE_EQ(panel_->draggableView->animatedLineView()->level(), 0);

    // Five reports for five changes: filter on, filter off, handle open, scroll, handle closed.
    // The refused handle tap and the second scroll leave no entry.
    EXPECT_EQ(spy_->appearances,
              (std::vector<Appearance>{Appearance::headerFilter, Appearance::header, Appearance::headerFilterList,
                                       Appearance::headerList, Appearance::header}));
}

TEST_F(FootprintPanelTest, TheSameStateIsLaidOutAgainOnlyWhenForcedAndNeverReported) {
    show(groupState(allBy(SortType::az), 5), accounts(5));
    // The height is put to 300 by hand so that a new layout can be told from none: it either stays
    // at 300 or returns to 72 plus the handle.
    panel_->view()->setFrame({0, 0, 375, 300});
    panel_->setAppearance(Appearance::header, 0.2, {}, false, true);
    driver_->settle();
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), 300) << "nothing happens without forceClose";
    panel_->setAppearance(Appearance::header, 0.2, {}, true);
    driver_->settle();
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), closed + FootprintDetailViewController::draggableViewHeight);
    // This covers the forced layout in the fixture's set-up as well, since the spy was attached
    // before it.
    EXPECT_TRUE(spy_->appearances.empty());
}

TEST_F(FootprintPanelTest, ADragFollowsTheFingerWithinItsRangeAndSnapsInATenthOfASecond) {
    show(groupState(allBy(SortType::az), 20), accounts(20));
    auto handle = driver_->find("footprintDetailHandle");
    const auto start = frameOf(handle).center();
    const double handleHeight = FootprintDetailViewController::draggableViewHeight;

    // Far past the bottom: the handle stops at the full panel's bottom and the chevron points up.
    ASSERT_TRUE(driver_->pan(start, {start.x, start.y + 900}, 10, 0.3));
    EXPECT_EQ(panel_->currentAppearance(), Appearance::headerFilterList) << "released moving down: open";
    // Exactly the length of the snap is advanced instead of settling, so a longer animation would
    // still be running and fail the next check.
    driver_->advance(0.1);
    EXPECT_FALSE(panel_->view()->hasAnimations()) << "the snap takes 0.1 s";
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), full);
    EXPECT_DOUBLE_EQ(frameOf(handle).y(), full - handleHeight);
    EXPECT_DOUBLE_EQ(panel_->draggableView->animatedLineView()->level(), 1);

    // Back up past the title bar, released moving up: closed.
    const auto bottom = frameOf(handle).center();
    ASSERT_TRUE(driver_->pan(bottom, {bottom.x, -300}, 10, 0.3));
    driver_->advance(0.1);
    EXPECT_EQ(panel_->currentAppearance(), Appearance::header);
    EXPECT_DOUBLE_EQ(frameOf(handle).y(), closed);
    EXPECT_DOUBLE_EQ(panel_->draggableView->animatedLineView()->level(), 0);
    EXPECT_EQ(spy_->appearances, (std::vector<Appearance>{Appearance::headerFilterList, Appearance::header}));

    // An upward flick while closed only lays the closed state out again.
    ASSERT_TRUE(driver_->pan(frameOf(handle).center(), {start.x, start.y - 200}, 5, 0.1));
    driver_->advance(0.1);
    // A release moving up leads to header, which is the state already in force, so the panel is
    // laid out again without a third report.
    EXPECT_EQ(spy_->appearances.size(), 2u);
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), closed + handleHeight);
}

TEST_F(FootprintPanelTest, AHeldDragMovesHandleListAndFilterPanelTogetherAndOpensWhenReleasedAtRest) {
    show(groupState(allBy(SortType::az), 20), accounts(20));
    auto handle = driver_->find("footprintDetailHandle");
    auto filter = std::static_pointer_cast<ui::View>(panel_->filterHeader);
    auto window = driver_->window();
    const auto start = frameOf(handle).center();
    const double handleHeight = FootprintDetailViewController::draggableViewHeight;
    // The touches are sent one by one because pan also lifts the finger, and the layout has to be
    // read while the drag is still held.
    window->sendTouch(ui::Touch::Phase::began, start);
    for (int step = 1; step <= 10; ++step) {
        driver_->advance(0.02);
        window->sendTouch(ui::Touch::Phase::moved, {start.x, start.y + 20.0 * step});
    }
    driver_->runUntilIdle();
    // The last move may have left changes that are not yet laid out, and the frames are read right
    // after.
    window->layoutIfNeeded();
    // The handle top moved by the finger's 200 points (less the 10 the pan needs to begin) from under the title bar.
    const double top = frameOf(handle).y();
    // From 72 this allows a top above 222 and up to 272, which leaves room for the points used up
    // in recognising the pan.
    EXPECT_GT(top, closed + 150);
    EXPECT_LE(top, closed + 200);
    const double range = full - handleHeight - closed;
    // The level is the share of the way covered: 0 with the handle's top at 72, 1 at 600 less the
    // handle's height. A top half way between the two gives 0.5.
    EXPECT_NEAR(panel_->draggableView->animatedLineView()->level(), (top - closed) / range, 1e-9);
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), top + handleHeight);
    EXPECT_FALSE(list()->isHidden());
    EXPECT_DOUBLE_EQ(frameOf(list()).maxY(), top) << "the list's bottom stays on the handle";
    EXPECT_DOUBLE_EQ(frameOf(filter).maxY(), frameOf(list()).y()) << "the filter panel rides on top of the list";
    EXPECT_EQ(panel_->currentAppearance(), Appearance::header) << "the state changes only when the drag ends";
    screenshot("Dragging");

    // Held still, then released: at rest counts as moving down.
    driver_->advance(0.3);
    // A second move to the same point after a pause brings the finger's speed to zero, so the
    // release does not count as the end of the downward movement before it.
    window->sendTouch(ui::Touch::Phase::moved, {start.x, start.y + 200});
    driver_->advance(0.3);
    window->sendTouch(ui::Touch::Phase::ended, {start.x, start.y + 200});
    driver_->advance(0.1);
    EXPECT_EQ(panel_->currentAppearance(), Appearance::headerFilterList);
    EXPECT_DOUBLE_EQ(panel_->view()->frame().height(), full);
}

// The level divides by the full offset less the handle's height and the closed offset. With 0 as
// the full offset that range is negative, with 72 plus the handle's height it is exactly zero, so
// the two rounds cover both cases.
TEST_F(FootprintPanelTest, DraggingBeforeTheOffsetsAreSetNeverGivesNegativeHeightsOrADivisionByZero) {
    show(groupState(allBy(SortType::az), 3), accounts(3));
    // An unset full offset (0), and one that leaves the handle no room to move (the level's divisor is zero).
    for (const double unset : {0.0, closed + FootprintDetailViewController::draggableViewHeight}) {
        panel_->setOffsetFull(unset);
        driver_->runUntilIdle();
        const auto start = frameOf(panel_->draggableView).center();
        ASSERT_TRUE(driver_->pan(start, {start.x, start.y + 150}, 10, 0.3)) << unset;
        driver_->settle();
        EXPECT_TRUE(std::isfinite(panel_->draggableView->animatedLineView()->level())) << unset;
        EXPECT_GE(panel_->view()->frame().height(), 0) << unset;
        EXPECT_GE(panel_->collectionViewHeightConstraint->constant(), 0) << unset;
        if (auto shown = list()) {
            EXPECT_GE(shown->frame().height(), 0) << unset;
        }
        panel_->setAppearance(Appearance::header, 0);
        driver_->settle();
    }
}

TEST_F(FootprintPanelTest, SortAndFilterButtonsRecordTheirActionAndReportOnlyChanges) {
    show(groupState(allBy(SortType::az), 8), accounts(8));
    open();
    ASSERT_TRUE(driver_->tap("footprintDetailFilterBreaches"));
    // The second tap picks the filter already in force and must add neither a report nor a
    // recorded action.
    ASSERT_TRUE(driver_->tap("footprintDetailFilterBreaches"));
    ASSERT_EQ(spy_->filters.size(), 1u);
    EXPECT_EQ(spy_->filters[0], FilterSelection::any(FilterType::breached(), SortType::az));
    auto breaches = hitsNamed("action", "Breaches");
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_EQ(tag(breaches[0], "prop12"), "/Kestrova/App/Home/AccountList");
    EXPECT_EQ(tag(breaches[0], "prop13"), "Breaches");
    EXPECT_EQ(panel_->filterHeader->filterBreachButton->backgroundColor(),
              GroupAccountHeaderFilterView::selectedColor());
    EXPECT_EQ(panel_->filterHeader->filterAllButton->backgroundColor(), ui::Color::clearColor());

    ASSERT_TRUE(driver_->tap("footprintDetailSortCategory"));
    // Changing the sort keeps the chosen filter: the second report still carries breached, now
    // with category.
    ASSERT_EQ(spy_->filters.size(), 2u);
    EXPECT_EQ(spy_->filters[1], FilterSelection::any(FilterType::breached(), SortType::category));
    EXPECT_EQ(hitsNamed("action", "Category").size(), 1u);
    screenshot("FilterBreachesByCategory");

    // With only the filter panel open the action is named after the sphere.
    ASSERT_TRUE(driver_->tap("footprintDetailFilterButton"));
    driver_->settle();
    EXPECT_EQ(panel_->currentAppearance(), Appearance::headerList);
    // Neither toggle leads from both open to the filter panel alone: the filter button leaves the
    // list, the handle closes all. Hence the way round over headerList and header.
    ASSERT_TRUE(driver_->tap("footprintDetailHandle"));
    driver_->settle();
    ASSERT_TRUE(driver_->tap("footprintDetailFilterButton"));
    driver_->settle();
    ASSERT_EQ(panel_->currentAppearance(), Appearance::headerFilter);
    ASSERT_TRUE(driver_->tap("footprintDetailFilterFavorites"));
    auto favorites = hitsNamed("action", "Favorite");
    ASSERT_EQ(favorites.size(), 1u);
    // The same kind of tap is recorded under Visualization here and under AccountList above; what
    // differs is whether the list was showing.
    EXPECT_EQ(tag(favorites[0], "prop12"), "/Kestrova/App/Home/Visualization");
}

TEST_F(FootprintPanelTest, SectionTitlesFollowTheSortInTheDevicesTimeZone) {
    // The zone has to stay in force while the titles are built: 1517022000 is 03:00 UTC on January
    // 27, yet its title reads January 26. In UTC the three days would be January 27 to 29.
    platform::testing::ScopedDeviceTimeZone zone("America/New_York");
    struct Case {
        SortType sort;
        std::vector<std::string> titles;
    };
    // Nine accounts created on three days, each at 22:00 in New York (03:00 UTC the next day); the later day first.
    const Case cases[] = {
        {SortType::az, {"A TO Z"}},
        {SortType::brandCreation, {"January 28, 2018 (3)", "January 27, 2018 (3)", "January 26, 2018 (3)"}},
        {SortType::privacyPolicy, {"PRIVACY INFO NOT AVAILABLE (9)"}},
    };
    open();
    for (const auto& c : cases) {
        // The data is put in the order of the sort being shown, as the sections follow the order
        // of the accounts; the nine fall three to a day, which gives the (3) in the titles.
        const auto data = accounts(9, c.sort);
        show(groupState(allBy(c.sort), data.size()), data);
        std::vector<std::string> titles;
        for (int section = 0; section < list()->numberOfSections(); ++section) {
            auto header = std::dynamic_pointer_cast<GroupTextView>(list()->headerViewForSection(section));
            if (header) titles.push_back(header->text().value_or(""));
        }
        // Only the headers on screen exist; they are the first ones.
        ASSERT_FALSE(titles.empty()) << static_cast<int>(c.sort);
        EXPECT_EQ(titles,
                  std::vector<std::string>(c.titles.begin(), c.titles.begin() + static_cast<long>(titles.size())))
            << static_cast<int>(c.sort);
        // The titles read above may be just the first of the expected ones, so the full number of
        // sections is checked separately.
        EXPECT_EQ(list()->numberOfSections(), static_cast<int>(c.titles.size()));
    }
    screenshot("SortedByDate");
}

TEST_F(FootprintPanelTest, CategorySectionsSeparateTheirLastRowsFromTheNextHeaderOnly) {
    std::vector<viz::VizUserAccount> data;
    const std::pair<CorvaneDomainCategory, int> groups[] = {
        {CorvaneDomainCategory::finances, 2}, {CorvaneDomainCategory::social, 1}, {CorvaneDomainCategory::shopping, 1}};
    int id = 0;
    for (const auto& [category, size] : groups)
        for (int i = 0; i < size; ++i) {
            viztest::AccountOptions options;
            options.category = category;
            options.name = "site" + std::to_string(id);
            data.push_back(viztest::account(options, "c" + std::to_string(id++)));
        }
    open();
    // Folds the filter panel away after open has shown both, which gives the list more height; the
    // loop below needs all three headers on screen.
    ASSERT_TRUE(driver_->tap("footprintDetailFilterButton"));
    driver_->settle();
    show(groupState(allBy(SortType::category), data.size()), data);
    ASSERT_EQ(list()->numberOfSections(), 3);
    std::vector<std::string> titles;
    for (int section = 0; section < 3; ++section) {
        auto header = std::dynamic_pointer_cast<GroupTextView>(list()->headerViewForSection(section));
        ASSERT_TRUE(header) << section;
        titles.push_back(header->text().value_or(""));
    }
    EXPECT_EQ(titles[0], platform::text::capitalized(title(CorvaneDomainCategory::finances)) + " (2)");
    EXPECT_EQ(titles[1], platform::text::capitalized(title(CorvaneDomainCategory::social)) + " (1)");
    // Minus one for a cell that is not on screen matches neither 0 nor 1, so a missing row fails
    // the check instead of passing as a hidden line.
    auto lineAlpha = [this](int section, int row) {
        auto cell = std::dynamic_pointer_cast<GroupAccountTitleCell>(list()->cellForItemAt({section, row}));
        return cell ? cell->bottomLineView->alpha() : -1.0;
    };
    // Finances has rows 0 and 1: row 0 keeps its line, row 1 is the section's last and loses it.
    // In a section of one row, like social, row 0 is already the last.
    EXPECT_DOUBLE_EQ(lineAlpha(0, 0), 1);
    EXPECT_DOUBLE_EQ(lineAlpha(0, 1), 0);
    EXPECT_DOUBLE_EQ(lineAlpha(1, 0), 0);
    EXPECT_DOUBLE_EQ(lineAlpha(2, 0), 1) << "the very last row keeps its line";
    screenshot("SortedByCategory");
}

// A section led by an account without what the sort names sections by has an empty header, count and all.
TEST_F(FootprintPanelTest, ASectionLedByAnAccountWithoutItsSortKeyHasAnEmptyHeader) {
    platform::testing::ScopedDeviceTimeZone zone("America/New_York");
    const auto january26 = platform::Date::fromTimeIntervalSince1970(1517022000.0);
    // Builds one account that may lack its classification or its date. The account is first made
    // as usual and, if it is to have no classification, rebuilt from its own parts without the
    // category; the name serves as the id too.
    auto make = [&](const std::string& name, bool categorised, bool dated) {
        viztest::AccountOptions options;
        options.name = name;
        options.category = CorvaneDomainCategory::social;
        if (dated) options.created = january26;
        auto account = viztest::account(options, name);
        if (!categorised) {
            // As the conversion makes an account without a classification: the library's none category.
            viz::VizUserAccount none(name, name, account.state(), account.domains(), nullptr, {}, account.email(),
                                     account.emailCategory().category());
            // The date is not among the arguments above, so it is carried over; otherwise alpha in
            // the by-category case would lack its date as well.
            none.setCreatedDate(account.createdDate());
            return none;
        }
        return account;
    };
    struct Case {
        const char* name;
        SortType sort;
        std::vector<viz::VizUserAccount> data;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {"by category",
         SortType::category,
         {make("alpha", false, true), make("beta", true, true)},
         {"", platform::text::capitalized(title(CorvaneDomainCategory::social)) + " (1)"}},
        {"by date discovered",
         SortType::brandCreation,
         {make("alpha", true, false), make("beta", true, true)},
         {"", "January 26, 2018 (1)"}},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(groupState(allBy(c.sort), c.data.size()), c.data);
        ASSERT_EQ(list()->numberOfSections(), 2);
        std::vector<std::string> titles;
        for (int section = 0; section < 2; ++section) {
            auto header = std::dynamic_pointer_cast<GroupTextView>(list()->headerViewForSection(section));
            ASSERT_TRUE(header) << section;
            // The replacement text keeps a header without any text apart from one whose text is
            // empty; the expected value is the empty one.
            titles.push_back(header->text().value_or("(none)"));
        }
        EXPECT_EQ(titles, c.titles);
    }
    screenshot("SectionWithoutDate");
}

TEST_F(FootprintPanelTest, AnEmptyFilterShowsItsPlaceholderRowAndNoHeader) {
    open();
    show(groupState(FilterSelection::any(FilterType::breached(), SortType::az), 0), {});
    // With no accounts the list still has one section with one item, the placeholder, so the
    // number of accounts cannot serve directly as the number of rows.
    ASSERT_EQ(list()->numberOfSections(), 1);
    ASSERT_EQ(list()->numberOfItemsInSection(0), 1);
    EXPECT_EQ(driver_->text("footprintDetailEmptyText"), "No breached accounts");
    EXPECT_DOUBLE_EQ(driver_->find("footprintDetailEmptyRow")->frame().height(),
                     FootprintDetailViewController::itemHeight);
    auto header = list()->headerViewForSection(0);
    EXPECT_TRUE(!header || header->frame().height() == 0);
    EXPECT_EQ(driver_->text("footprintDetailTitle"), "0 Breached Accounts");
    EXPECT_FALSE(panel_->firstAccount());
    screenshot("EmptyBreaches");
}

TEST_F(FootprintPanelTest, TheNoneStateClosesThePanelAfterAnotherFilterAndShowsTheFootprintTitle) {
    // Before the first update the panel counts as not shown and its title is empty; this differs
    // from the none state after another filter, which has a title of its own.
    EXPECT_FALSE(panel_->isShown());
    EXPECT_EQ(driver_->text("footprintDetailTitle"), "");
    show(groupState(FilterSelection::any(FilterType::new_(), SortType::az), 4), accounts(4));
    EXPECT_TRUE(panel_->isShown());
    EXPECT_EQ(driver_->text("footprintDetailTitle"), "4 New Accounts");
    EXPECT_EQ(panel_->filterHeader->currentSelection(), FilterSelection::any(FilterType::new_(), SortType::az));
    open();
    // The panel is open here, so the none state has to close it by itself, without a tap on the
    // handle.
    show(VizState::none(), {});
    EXPECT_FALSE(panel_->isShown());
    EXPECT_EQ(panel_->currentAppearance(), Appearance::header);
    EXPECT_EQ(driver_->text("footprintDetailTitle"), "Your Footprint");
    driver_->tapItem(list(), {0, 0});
    EXPECT_TRUE(spy_->selected.empty()) << "nothing can be selected without a state";
}

TEST_F(FootprintPanelTest, ANewSelectionInTheOpenListRedrawsOnlyItsTwoRowsWhenTheAccountsAreUnchanged) {
    const auto data = accounts(30);
    show(selectedState(allBy(SortType::az), data.size(), 1), data);
    open();
    const auto offset = list()->contentOffset();
    // Gives null for a row that is not on screen, hence the assertion on the three rows before
    // their data is read.
    auto row = [this](int item) {
        return std::dynamic_pointer_cast<GroupAccountTitleCell>(list()->cellForItemAt({0, item}));
    };
    ASSERT_TRUE(row(1) && row(2) && row(3));
    EXPECT_TRUE(*row(1)->data().selected);
    // Mark a row the update is not about: a redraw would give it its name back.
    row(3)->titleLabel->setText("untouched");
    // Same accounts, selection moved from 1 to 2: both rows have to be redrawn, the old one to
    // lose its mark and the new one to gain it, while row 3 keeps the foreign text.
    show(selectedState(allBy(SortType::az), data.size(), 2), data);
    EXPECT_EQ(row(3)->titleLabel->text(), "untouched");
    EXPECT_FALSE(*row(1)->data().selected);
    EXPECT_TRUE(*row(2)->data().selected);
    EXPECT_EQ(list()->contentOffset(), offset) << "no scrolling, no jump to the top";

    // Changed accounts (one became a favourite) reload the whole list, so no row shows stale data.
    auto changed = data;
    changed[3].setFavorite(true);
    // The favourite flag of one account is enough to make the data count as changed; the name
    // returning to row 3 proves that it was redrawn although the selection moved between rows 2
    // and 1.
    show(selectedState(allBy(SortType::az), changed.size(), 1), changed);
    EXPECT_EQ(row(3)->titleLabel->text(), "account003");
    EXPECT_EQ(row(3)->favButton->tag(), GroupAccountTitleCell::favoriteActiveTag);
}

TEST_F(FootprintPanelTest, ASelectionWhileClosedScrollsItsRowRightUnderThePinnedHeader) {
    const auto data = accounts(60);
    // The row is chosen far down and while the list is still hidden, so the scroll position has to
    // be in place when the panel has opened.
    show(selectedState(allBy(SortType::az), data.size(), 40), data);
    open();
    auto attributes = list()->layoutAttributesForItemAt({0, 40});
    ASSERT_TRUE(attributes);
    // The offset that puts the row right below the header is the row's top less the top inset and
    // the header's height; without the last term the pinned header would cover the row.
    EXPECT_DOUBLE_EQ(list()->contentOffset().y, attributes->frame.y() - list()->contentInset().top -
                                                    FootprintDetailViewController::sectionHeaderHeight);
    auto cell = std::dynamic_pointer_cast<GroupAccountTitleCell>(list()->cellForItemAt({0, 40}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel->text(), "account040");
    auto header = list()->layoutAttributesForHeaderInSection(0);
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->frame.maxY(), attributes->frame.y()) << "the row starts where the pinned header ends";
    screenshot("SelectedAccount");

    // A new filter starts the list at the top and then scrolls to the new selection, if any.
    const auto favourites = accounts(10);
    // This state carries no selection, so nothing scrolls the list away from the top.
    show(groupState(FilterSelection::any(FilterType::favorite(), SortType::az), favourites.size()), favourites);
    EXPECT_DOUBLE_EQ(list()->contentOffset().y, 0);
}

TEST_F(FootprintPanelTest, TwoThousandAccountsScrollOnAFewReusedRows) {
    // From 1000 on the names have four digits, so order by text and order by number can part ways;
    // the first visible row is therefore compared with the data at its position, not with a name
    // made from the row number.
    const auto data = accounts(2000);
    show(groupState(allBy(SortType::az), data.size()), data);
    open();
    auto collection = list();
    std::set<const ui::View*> seen;
    // Jumps of 5000 points through the full height of 2000 rows; the visible rows are looked at
    // after each jump.
    for (double y = 0; y < 2000 * FootprintDetailViewController::itemHeight; y += 5000) {
        driver_->scroll(collection, {0, y});
        driver_->runUntilIdle();
        for (const auto& cell : driver_->findAllOf<GroupAccountTitleCell>()) seen.insert(cell.get());
        auto top = collection->indexPathsForVisibleItems();
        ASSERT_FALSE(top.empty());
        auto first = std::dynamic_pointer_cast<GroupAccountTitleCell>(collection->cellForItemAt(top.front()));
        ASSERT_TRUE(first);
        ASSERT_EQ(top.front().section, 0);
        // One section: A to Z puts every "account…" under "A", in the order of the data.
        EXPECT_EQ(first->titleLabel->text(), data[static_cast<std::size_t>(top.front().row)].name().value_or(""));
    }
    EXPECT_LT(seen.size(), 20u) << "rows are reused, not made per account";
    ASSERT_TRUE(driver_->drag(collection, {0, -3000}));
    driver_->settle();
    EXPECT_FALSE(collection->indexPathsForVisibleItems().empty());
}

TEST_F(FootprintPanelTest, ATappedRowIsReportedAsTheUsersChoiceWithItsActionWhenItHasAName) {
    auto data = accounts(3);
    // The name is taken away after sorting, so the account stays in row 1.
    data[1].setName(std::nullopt);
    show(groupState(allBy(SortType::az), data.size()), data);
    open();
    ASSERT_TRUE(driver_->tapItem(list(), {0, 0}));
    ASSERT_TRUE(driver_->tapItem(list(), {0, 1}));
    EXPECT_EQ(spy_->selected, (std::vector<std::string>{data[0].objectId(), data[1].objectId()}));
    EXPECT_EQ(spy_->byUserFlags, (std::vector<bool>{true, true}));
    auto hits = hitsNamed("action", "/Kestrova/App/Home");
    ASSERT_EQ(hits.size(), 1u) << "the nameless account sends no tag";
    EXPECT_EQ(tag(hits[0], "prop13"), "View account000 Details");
    EXPECT_EQ(tag(hits[0], "eVar41"), "Kestrova|HomeAccountDetails|account000");
    EXPECT_EQ(spy_->withAccountCalls, 0);
}

TEST_F(FootprintPanelTest, TheStarAsksForTheOppositeFavouriteStateAndWaitsForNewData) {
    auto data = accounts(2);
    // The two rows start in opposite states, so both directions are covered: the star of the
    // favourite asks for false, the other for true.
    data[0].setFavorite(true);
    show(groupState(allBy(SortType::az), data.size()), data);
    open();
    auto star = [this](int item) {
        return std::dynamic_pointer_cast<GroupAccountTitleCell>(list()->cellForItemAt({0, item}))->favButton;
    };
    ASSERT_TRUE(driver_->tap(star(0)));
    ASSERT_TRUE(driver_->tap(star(1)));
    EXPECT_EQ(spy_->favorites,
              (std::vector<std::pair<std::string, bool>>{{data[0].objectId(), false}, {data[1].objectId(), true}}));
    EXPECT_EQ(star(1)->tag(), GroupAccountTitleCell::favoriteInactiveTag) << "the star waits for the new data";
    EXPECT_TRUE(spy_->selected.empty()) << "a star tap is not a row tap";
}

TEST_F(FootprintPanelTest, ReleasingThePanelReleasesItsSceneAndTheRouteThenShowsNothing) {
    // Weak pointers watch the scene's parts without keeping them alive; keptRouter holds the
    // router on purpose, so that it outlives the panel and can be called afterwards.
    std::weak_ptr<FootprintDetailBusinessLogic> interactor = panel_->interactor;
    std::weak_ptr<FootprintDetailRouter> router = panel_->router;
    auto keptRouter = panel_->router;
    // The host's view holds the panel's view, and the host and the fixture hold the panel; all
    // three have to let go before it can be destroyed.
    host_->view()->subviews().back()->removeFromSuperview();
    panel_->removeFromParent();
    panel_.reset();
    EXPECT_TRUE(interactor.expired());
    // With its panel gone the router has nothing to present from, so the call must return without
    // effect; the host staying without a presented controller shows it.
    keptRouter->navigateToAccountDetails(nullptr);
    driver_->settle();
    EXPECT_EQ(host_->presentedViewController(), nullptr);
    // The test's own reference has to be the last one here, which shows that nothing else still
    // held the router.
    keptRouter.reset();
    EXPECT_TRUE(router.expired());
}

TEST_F(FootprintPanelTest, TheNewBadgeSitsOnThePanelWithoutADarkBoxBesideIt) {
    // Built by hand because accounts() sets no state, and the badge belongs to an account whose
    // state is new_.
    viztest::AccountOptions options;
    options.name = std::string("account000");
    options.category = allDomainCategories().front();
    options.state = CorvaneStatusCategory::new_;
    open();
    show(groupState(allBy(SortType::az), 1), {viztest::account(options, "id0")});
    auto badge = driver_->find("footprintDetailNewBadge");
    ASSERT_TRUE(badge);
    EXPECT_DOUBLE_EQ(badge->alpha(), 1);
    // A null target gives window coordinates, which are the ones used to look up pixels in the
    // window's snapshot.
    const auto shown = badge->convertRectTo(badge->bounds(), nullptr);
    auto image = driver_->window()->snapshot();
    const int y = static_cast<int>(shown.midY());
    // Just beside the badge, where its mask lies, and further left on the same row: the same panel.
    const auto onMask = image->pixelColor(static_cast<int>(shown.x() - 3), y);
    const auto onPanel = image->pixelColor(static_cast<int>(shown.x() - 20), y);
    // The samples lie on the badge's middle line, 3 and 20 pixels left of its edge. They may
    // differ by 0.02 a channel, which allows for small drawing differences but not for a dark box.
    EXPECT_NEAR(onMask.red, onPanel.red, 0.02);
    EXPECT_NEAR(onMask.green, onPanel.green, 0.02);
    EXPECT_NEAR(onMask.blue, onPanel.blue, 0.02);
    screenshot("NewBadge");
}

}  // namespace
