/*
 * Drives a TableView through a simulated screen and checks cell reuse, row heights, selection and
 * section changes. A test edits the rows in Source, tells the table what changed, then lets the
 * driver run until idle, because the table asks for cells during that later pass and not inside
 * reloadData. Source logs the cell requests and selection calls it gets, so the tests can compare
 * both what is shown and how much was asked. With the default row height of 44 and a table 600
 * high, 14 rows are visible at the top.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <stdexcept>

#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;

namespace {
// A cell that counts constructions and reuses. The made counter is shared by all instances and
// carries over between tests, so a test that reads it sets it to zero first; reuses belongs to one
// cell.
class CountingCell : public TableViewCell {
public:
    static inline int made = 0;
    int reuses = 0;
    CountingCell() { ++made; }
    void prepareForReuse() override { ++reuses; }
};

// Acts as data source and delegate in one object, with its state open for tests to edit. The table
// is not told of such edits: the test has to call reloadData, insertRows, deleteRows or reloadRows
// itself.
struct Source : TableViewDataSource, TableViewDelegate {
    // Starts with one empty section, because TableScene appends its rows to sections[0] without
    // checking that it exists.
    std::vector<std::vector<std::string>> sections{{}};
    std::map<IndexPath, double> heights;
    std::map<int, double> headerHeights;
    std::vector<IndexPath> asked;
    std::vector<std::string> events;
    bool configure = true;

    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[s].size()); }
    std::shared_ptr<TableViewCell> tableViewCellForRowAt(TableView& table, const IndexPath& p) override {
        asked.push_back(p);
        auto cell = table.dequeueReusableCell("Row", p);
        // With configure off, a reused cell goes back with whatever text its previous row gave it.
        if (configure) cell->textLabel()->setText(sections[p.section][p.row]);
        return cell;
    }
    double tableViewHeightForRowAt(TableView& table, const IndexPath& p) override {
        auto it = heights.find(p);
        return it == heights.end() ? table.rowHeight : it->second;
    }
    std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int s) override {
        // Checked before the lookup below, since operator[] on the map would insert a zero height
        // for a section that has no header.
        if (!headerHeights.count(s)) return nullptr;
        auto label = Label::create("Section " + std::to_string(s));
        // The section header takes its height from this frame. The width of 100 does not carry
        // over: the table reports the header's rect at its own width, 375.
        label->setFrame({0, 0, 100, headerHeights[s]});
        return label;
    }
    void tableViewDidSelectRowAt(TableView&, const IndexPath& p) override {
        events.push_back("select " + std::to_string(p.section) + "." + std::to_string(p.row));
    }
    void tableViewDidDeselectRowAt(TableView&, const IndexPath& p) override {
        events.push_back("deselect " + std::to_string(p.section) + "." + std::to_string(p.row));
    }
};

// A table of numbered rows in section 0, already on screen. The driver member must stay last: its
// initializer runs make(), which uses source, controller and table, and members are built in
// declaration order.
struct TableScene {
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<TableView> table = TableView::create({0, 0, 375, 600});
    ui::testing::UITestDriver driver;
    explicit TableScene(int rows = 1000) : driver(make(rows)) {}
    ui::testing::UITestDriver make(int rows) {
        for (int i = 0; i < rows; ++i) source->sections[0].push_back("Row " + std::to_string(i));
        // Registered before the table is shown, since dequeuing for an index path throws when the
        // identifier is unknown.
        table->registerClass<CountingCell>("Row");
        table->dataSource = source;
        table->setDelegate(source);
        controller->view()->addSubview(table);
        return ui::testing::UITestDriver::show(controller);
    }
};
}  // namespace

TEST(TableView, AThousandRowsLiveInAScreenfulOfReusedCells) {
    CountingCell::made = 0;
    TableScene s;
    auto rows = s.driver.visibleRows(s.table);
    ASSERT_EQ(rows.size(), 14u);  // 600 / 44, the last one in part
    EXPECT_EQ(rows.front(), (IndexPath{0, 0}));
    EXPECT_EQ(s.table->contentSize().height, 44000);
    EXPECT_EQ(s.source->asked.size(), 14u);  // nothing asked for rows off screen
    // Each step moves a whole screen, so nearly all visible rows change at once. The loop ends at
    // 43200 (72 * 600), short of the last offset 43400, hence the extra scroll below.
    for (double y = 0; y <= 44000 - 600; y += 600) s.driver.scroll(s.table, {0, y});
    s.driver.scroll(s.table, {0, 44000 - 600});
    rows = s.driver.visibleRows(s.table);
    EXPECT_EQ(rows.back(), (IndexPath{0, 999}));
    // An offset that cuts rows at both edges shows 15 of them, as at 600, where rows 13 to 27 are
    // visible. Thirty allows two such screenfuls, far below the 1000 cells that a table without
    // reuse would make.
    EXPECT_LE(CountingCell::made, 30);
    auto last = s.table->cellForRowAt({0, 999});
    ASSERT_TRUE(last);
    EXPECT_EQ(last->textLabel()->text(), "Row 999");
    EXPECT_GT(static_cast<CountingCell&>(*last).reuses, 0);
    // Cells off screen wait in the pool, out of the view tree.
    EXPECT_EQ(s.table->subviews().size(), s.table->visibleCells().size());
}

TEST(TableView, ReloadMarksOnlyAndAReusedCellKeepsItsOldContentUntilConfigured) {
    TableScene s(50);
    s.driver.runUntilIdle();
    // Drops the requests from the first layout so that what follows counts the reload alone.
    s.source->asked.clear();
    s.source->sections[0][0] = "Changed";
    s.table->reloadData();
    EXPECT_TRUE(s.source->asked.empty());
    EXPECT_EQ(s.table->cellForRowAt({0, 0})->textLabel()->text(), "Row 0");
    s.driver.runUntilIdle();
    EXPECT_EQ(s.source->asked.size(), 14u);
    EXPECT_EQ(s.table->cellForRowAt({0, 0})->textLabel()->text(), "Changed");

    s.source->configure = false;  // a data source that forgets to configure
    // Offset 880 puts row 20 at the top edge, in a cell that held another row before.
    s.driver.scroll(s.table, {0, 44 * 20});
    auto cell = s.table->cellForRowAt({0, 20});
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->textLabel()->text().empty());
    EXPECT_NE(cell->textLabel()->text(), "Row 20");
}

TEST(TableView, DequeueFollowsRegistration) {
    auto table = TableView::create({0, 0, 320, 400});
    // The two dequeue forms differ for an unknown identifier: with an index path it throws,
    // without one it returns null.
    EXPECT_THROW(table->dequeueReusableCell("Missing", IndexPath{0, 0}), std::logic_error);
    EXPECT_EQ(table->dequeueReusableCell("Missing"), nullptr);
    table->registerClass<CountingCell>("Row");
    auto cell = table->dequeueReusableCell("Row");
    ASSERT_TRUE(std::dynamic_pointer_cast<CountingCell>(cell));
    EXPECT_EQ(cell->reuseIdentifier(), "Row");
    EXPECT_TRUE(std::dynamic_pointer_cast<CountingCell>(table->dequeueReusableCell("Row", IndexPath{0, 3})));
}

TEST(TableView, SelfSizingRowsAndTheSmallestPositiveHeightHidesARow) {
    TableScene s(6);
    std::string words;
    for (int i = 0; i < 60; ++i) words += "exposure ";
    s.source->sections[0][1] = words;
    s.source->heights[{0, 1}] = TableView::automaticDimension;
    // Both limits are positive but tiny: denorm_min is the smallest subnormal double, min the
    // smallest normal one. Either one has to collapse the row to exactly 0.
    s.source->heights[{0, 2}] = std::numeric_limits<double>::denorm_min();
    s.source->heights[{0, 3}] = std::numeric_limits<double>::min();
    s.table->reloadData();
    s.source->asked.clear();
    s.driver.runUntilIdle();
    Rect tall = s.table->rectForRow({0, 1});
    EXPECT_GT(tall.height(), 88);  // wrapped over several lines at the table's width
    EXPECT_EQ(s.table->rectForRow({0, 2}).height(), 0);
    EXPECT_EQ(s.table->rectForRow({0, 4}).y(), tall.maxY());  // the hidden rows take no room
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 6);          // but are still rows
    auto rows = s.driver.visibleRows(s.table);
    EXPECT_EQ(rows, (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 4}, {0, 5}}));
    // Rows 2 and 3 sit at the same edge with no height, so a point just below row 1 must resolve
    // to row 4.
    EXPECT_EQ(s.table->indexPathForRowAt({10, tall.maxY() + 1}), (IndexPath{0, 4}));

    // At a narrower width the text wraps more.
    s.table->setFrame({0, 0, 200, 600});
    // The new frame alone makes the table measure its rows again; reloadData is not called.
    s.driver.runUntilIdle();
    EXPECT_GT(s.table->rectForRow({0, 1}).height(), tall.height());
}

TEST(TableView, SelectionStaysUntilAnotherRowIsChosen) {
    TableScene s(100);
    ASSERT_TRUE(s.driver.tapRow(s.table, {0, 2}));
    EXPECT_EQ(s.source->events, std::vector<std::string>{"select 0.2"});
    EXPECT_TRUE(s.table->cellForRowAt({0, 2})->isSelected());
    ASSERT_TRUE(s.driver.tapRow(s.table, {0, 60}));  // scrolled into view first
    // When the selection moves, the old row's deselect call comes before the new row's select
    // call.
    EXPECT_EQ(s.source->events, (std::vector<std::string>{"select 0.2", "deselect 0.2", "select 0.60"}));
    EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 60}));
    s.driver.scroll(s.table, {0, 0});
    // Offset 2420 shows rows 55 to 68, so both 58 and 60 are on screen for the checks below.
    s.driver.scroll(s.table, {0, 44 * 55});
    EXPECT_TRUE(s.table->cellForRowAt({0, 60})->isSelected());  // a reused cell shows the selection again
    EXPECT_FALSE(s.table->cellForRowAt({0, 58})->isSelected());

    s.table->allowsMultipleSelection = true;
    s.source->events.clear();
    s.driver.tapRow(s.table, {0, 58});
    s.driver.tapRow(s.table, {0, 60});
    // With multiple selection, tapping row 58 leaves row 60 selected, and tapping the selected row
    // 60 turns it off.
    EXPECT_EQ(s.source->events, (std::vector<std::string>{"select 0.58", "deselect 0.60"}));
    s.table->allowsSelection = false;
    s.driver.tapRow(s.table, {0, 59});
    EXPECT_EQ(s.source->events.size(), 2u);
}

TEST(TableView, SectionsHeadersAndRowChanges) {
    TableScene s(3);
    s.source->sections.push_back({"A", "B"});
    s.source->headerHeights = {{0, 30}, {1, 40}};
    s.table->reloadData();
    s.driver.runUntilIdle();
    EXPECT_EQ(s.table->rectForRow({0, 0}).y(), 30);
    EXPECT_EQ(s.table->rectForHeaderInSection(1), (Rect{0, 30 + 3 * 44, 375, 40}));
    // The parts add up to 246: header 30, three rows of 44 (132), header 40, then the first row of
    // section 1 (44).
    EXPECT_EQ(s.table->rectForRow({1, 1}).y(), 30 + 3 * 44 + 40 + 44);
    auto header = s.table->headerViewForSection(1);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->superview(), s.table);
    EXPECT_EQ(s.table->contentSize().height, 30 + 40 + 5 * 44);

    s.table->selectRow(IndexPath{0, 2}, false);
    // The source changes first and the table is told afterwards, so its row counts already match
    // when insertRows runs. The selection follows its row from index 2 to 3.
    s.source->sections[0].insert(s.source->sections[0].begin(), "New");
    s.table->insertRows({{0, 0}});
    EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    s.driver.runUntilIdle();
    EXPECT_EQ(s.table->cellForRowAt({0, 0})->textLabel()->text(), "New");
    s.source->sections[0].erase(s.source->sections[0].begin() + 3);
    s.table->deleteRows({{0, 3}});
    // Row 3 was the selected one, so deleting it leaves no selection instead of passing it to a
    // neighbour.
    EXPECT_FALSE(s.table->indexPathForSelectedRow());
    s.driver.runUntilIdle();

    s.source->asked.clear();
    s.source->sections[1][0] = "A2";
    s.table->reloadRows({{1, 0}});
    s.driver.runUntilIdle();
    // A reload of one row asks for that cell alone, although other rows are visible.
    EXPECT_EQ(s.source->asked, (std::vector<IndexPath>{{1, 0}}));
    EXPECT_EQ(s.table->cellForRowAt({1, 0})->textLabel()->text(), "A2");
}
