/*
 * Drives a collection view of three sections with 20 items each through a UI test driver, checking
 * flow layout, pinned headers, cell reuse, selection and reloads. The scene configures the layout,
 * registers the factories and attaches the data source before the view is shown. From then on the
 * view asks the grid for cells and reports taps to it, and the tests compare the grid's records
 * with the view's own state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;

namespace {
struct Grid : CollectionViewDataSource, CollectionViewDelegate {
    std::vector<IndexPath> asked;
    std::vector<IndexPath> selected;
    int made = 0;
    int numberOfSections(CollectionView&) override { return 3; }
    int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return 20; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAt(CollectionView& view, const IndexPath& p) override {
        // Logged on every request, even when a recycled cell is handed back; only the registered
        // factory raises the made count.
        asked.push_back(p);
        return view.dequeueReusableCell("Item", p);
    }
    std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
        CollectionView& view, const std::string& kind, const IndexPath& p) override {
        return view.dequeueReusableSupplementaryView(kind, "Header", p);
    }
    void collectionViewDidSelectItemAt(CollectionView&, const IndexPath& p) override { selected.push_back(p); }
};

struct CollectionScene {
    std::shared_ptr<Grid> grid = std::make_shared<Grid>();
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<CollectionView> collection = CollectionView::create({0, 0, 375, 600});
    // Must stay the last member: its initializer runs make(), which uses the grid, controller and
    // collection declared above.
    ui::testing::UITestDriver driver;
    CollectionScene() : driver(make()) {}
    ui::testing::UITestDriver make() {
        collection->layout.itemSize = {100, 100};
        collection->layout.sectionInset = {10, 10, 10, 10};
        // Only the height matters here: the width of 0 still yields headers as wide as the view,
        // 375 points.
        collection->layout.headerReferenceSize = {0, 40};
        collection->layout.sectionHeadersPinToVisibleBounds = true;
        // The raw pointer keeps the factory from owning the grid; the scene's shared pointer keeps
        // it alive.
        collection->registerCell("Item", [g = grid.get()] {
            ++g->made;
            return std::make_shared<CollectionViewCell>();
        });
        collection->registerSupplementaryView(CollectionElementKindSectionHeader, "Header",
                                              [] { return std::make_shared<CollectionReusableView>(); });
        collection->dataSource = grid;
        collection->setDelegate(grid);
        controller->view()->addSubview(collection);
        return ui::testing::UITestDriver::show(controller);
    }
};
}  // namespace

TEST(CollectionView, FlowLayoutFillsLinesUnderEachSectionHeader) {
    CollectionScene s;
    // Three 100-point items fit a 375-point line between 10-point insets; 20 items take 7 lines.
    EXPECT_EQ(s.collection->layoutAttributesForItemAt({0, 0})->frame, (Rect{10, 50, 100, 100}));
    EXPECT_EQ(s.collection->layoutAttributesForItemAt({0, 2})->frame, (Rect{230, 50, 100, 100}));
    EXPECT_EQ(s.collection->layoutAttributesForItemAt({0, 3})->frame, (Rect{10, 160, 100, 100}));
    // A section is 40 header + 10 inset + 7 * 100 items + 6 * 10 line gaps + 10 inset = 820 points
    // high, so the second one starts at 820.
    EXPECT_EQ(s.collection->layoutAttributesForHeaderInSection(1)->frame, (Rect{0, 820, 375, 40}));
    EXPECT_EQ(s.collection->contentSize().height, 3 * 820);
    EXPECT_FALSE(s.collection->layoutAttributesForItemAt({0, 20}));
    auto visible = s.collection->indexPathsForVisibleItems();
    EXPECT_EQ(visible.size(), 15u);  // five lines meet the first 600 points
    EXPECT_EQ(s.grid->asked.size(), 15u);
    EXPECT_THROW(s.collection->dequeueReusableCell("Missing", {0, 0}), std::logic_error);
}

TEST(CollectionView, PinnedHeadersStayOnTopUntilTheirSectionLeaves) {
    CollectionScene s;
    struct Case {
        double offset;
        double header0;
        double header1;
    };
    // Positions are in content coordinates. At offset 800 the header cannot pass its section's
    // end, so it stops at 820 - 40 = 780; at 900 it stays there while the next header pins.
    const Case cases[] = {{0, 0, 820}, {300, 300, 820}, {800, 780, 820}, {900, 780, 900}};
    for (const auto& c : cases) {
        s.driver.scroll(s.collection, {0, c.offset});
        EXPECT_EQ(s.collection->layoutAttributesForHeaderInSection(0)->frame.y(), c.header0) << c.offset;
        EXPECT_EQ(s.collection->layoutAttributesForHeaderInSection(1)->frame.y(), c.header1) << c.offset;
    }
    s.driver.scroll(s.collection, {0, 300});
    auto header = s.collection->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().y(), 300);
    // Drawn over the items scrolling under it.
    auto& subviews = s.collection->subviews();
    auto headerAt = std::find(subviews.begin(), subviews.end(), header);
    for (auto it = subviews.begin(); it != subviews.end(); ++it)
        if (std::dynamic_pointer_cast<CollectionViewCell>(*it)) {
            EXPECT_LT(it, headerAt);
        }
    // A tap on the pinned header does not select the item under it.
    s.driver.tapAt({60, 20});
    EXPECT_TRUE(s.grid->selected.empty());
}

TEST(CollectionView, ReusesCellsSelectsByTapAndReloadsSingleItems) {
    CollectionScene s;
    for (double y = 0; y <= 3 * 820 - 600; y += 200) s.driver.scroll(s.collection, {0, y});
    // The scroll passes all 60 items, so a limit of 24, eight lines of three, holds only if cells
    // are recycled.
    EXPECT_LE(s.grid->made, 24);
    ASSERT_TRUE(s.driver.tapItem(s.collection, {0, 4}));
    EXPECT_EQ(s.grid->selected, (std::vector<IndexPath>{{0, 4}}));
    EXPECT_TRUE(s.collection->cellForItemAt({0, 4})->isSelected());
    // Drops the requests logged while scrolling, so that only those caused by the reload remain.
    s.grid->asked.clear();
    s.collection->reloadItems({{0, 4}});
    s.driver.runUntilIdle();
    EXPECT_EQ(s.grid->asked, (std::vector<IndexPath>{{0, 4}}));
    // Selection has to survive the reload, even though the cell was requested again.
    EXPECT_TRUE(s.collection->cellForItemAt({0, 4})->isSelected());
}
