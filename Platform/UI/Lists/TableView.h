#pragma once
// A vertical list of rows in sections, shown in a scroll view: a data source
// gives the counts and the cells, a delegate the heights, header and footer
// views and hears about selection. Only the rows on screen have cells, and
// cells leaving the screen wait in a pool per reuse identifier for the next
// row, so a long list costs what one screen costs. A reload only marks the
// table: the data source is asked at the next layout pass. Not a grid (see
// CollectionView).

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Lists/ScrollView.h"

namespace ui {

class Label;
class TapGestureRecognizer;
class TableView;

struct PLATFORM_UI_API IndexPath {
    int section = 0;
    int row = 0;
    // Collections call the row an item.
    int item() const { return row; }
    static IndexPath forItem(int item, int section) { return {section, item}; }
    auto operator<=>(const IndexPath&) const = default;
};

class PLATFORM_UI_API TableViewCell : public View {
public:
    static std::shared_ptr<TableViewCell> create(const std::string& reuseIdentifier = {});
    explicit TableViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Where the cell's own content goes; it fills the cell.
    const std::shared_ptr<View>& contentView();
    // A plain text line, made on first use.
    const std::shared_ptr<Label>& textLabel();

    enum class SelectionStyle { none, gray };
    SelectionStyle selectionStyle = SelectionStyle::gray;
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);

    // Runs when the table hands this cell out again, before the data source configures it.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    // The height its content needs at `size.width`: the text label wrapped there,
    // with the standard margins, at least the standard row height.
    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "TableViewCell"; }

private:
    friend class TableView;
    void attachContentView();
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    bool selected_ = false;
};

class PLATFORM_UI_API TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAt(TableView&, const IndexPath& indexPath) = 0;
};

// The delegate's calls, each with the platform's default answer.
class PLATFORM_UI_API TableViewDelegate : public ScrollViewDelegate {
public:
    // The table's rowHeight by default; TableView::automaticDimension sizes the
    // row by its cell; the smallest positive height hides the row.
    virtual double tableViewHeightForRowAt(TableView& table, const IndexPath& indexPath);
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int) { return nullptr; }
    // By default the header view's own height (none without a view).
    virtual double tableViewHeightForHeaderInSection(TableView& table, int section);
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int) { return nullptr; }
    virtual double tableViewHeightForFooterInSection(TableView& table, int section);
    virtual void tableViewWillDisplay(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void tableViewDidSelectRowAt(TableView&, const IndexPath&) {}
    virtual void tableViewDidDeselectRowAt(TableView&, const IndexPath&) {}
};

class PLATFORM_UI_API TableView : public ScrollView {
public:
    static std::shared_ptr<TableView> create(const Rect& frame = {});
    explicit TableView(const Rect& frame = {});
    ~TableView() override;

    static constexpr double automaticDimension = -1;

    std::weak_ptr<TableViewDataSource> dataSource;
    // Also the scroll view's delegate.
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

    double rowHeight = 44;
    // The height assumed for self-sizing rows until they come on screen.
    double estimatedRowHeight = 44;
    double sectionHeaderHeight = automaticDimension;
    double sectionFooterHeight = automaticDimension;
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;

    // Cells made by `factory` serve rows asking for `identifier`.
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;
    void registerCell(const std::string& identifier, CellFactory factory);
    template <typename Cell>
    void registerClass(const std::string& identifier) {
        registerCell(identifier, [] { return std::make_shared<Cell>(); });
    }
    // A pooled or new cell of the registered kind; an unregistered identifier is
    // a programming error (std::logic_error).
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
    // A pooled or new cell, or none when the identifier is not registered.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

    // Marks the table for reloading at the next layout pass.
    void reloadData();
    // Asks the data source again for these rows (and their heights) at the next layout pass.
    void reloadRows(const std::vector<IndexPath>& indexPaths);
    // Measures the self-sizing rows on screen again at the next layout pass, keeping their cells and what is typed
    // in them: for a cell whose content changed its height.
    void remeasureVisibleRows();
    // After the data source changed: rows added or removed; selection follows its rows.
    void insertRows(const std::vector<IndexPath>& indexPaths);
    void deleteRows(const std::vector<IndexPath>& indexPaths);

    int numberOfSections();
    int numberOfRowsInSection(int section);
    // Content coordinates; for a row beyond the data, an empty rectangle.
    Rect rectForRow(const IndexPath& indexPath);
    Rect rectForHeaderInSection(int section);
    std::optional<IndexPath> indexPathForRowAt(Point point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // On screen only (none for a row without a cell now).
    std::shared_ptr<TableViewCell> cellForRowAt(const IndexPath& indexPath) const;
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::shared_ptr<View> headerViewForSection(int section) const;

    enum class ScrollPosition { none, top, middle, bottom };
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);

    // Selection by code calls no delegate.
    void selectRow(const std::optional<IndexPath>& indexPath, bool animated,
                   ScrollPosition position = ScrollPosition::none);
    void deselectRow(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

    void layoutSubviews() override;
    std::string className() const override { return "TableView"; }

protected:
    void contentOffsetDidChange() override { setNeedsLayout(); }

private:
    struct Section {
        std::vector<double> heights;
        std::vector<bool> measured;
        double header = 0;
        double footer = 0;
        std::shared_ptr<View> headerView;
        std::shared_ptr<View> footerView;
        double top = 0;
        std::vector<double> rowTops;
    };
    void setupTable();
    void ensureModel();
    void rebuildModel();
    double askHeight(const IndexPath& indexPath, bool& automatic);
    void computeOffsets();
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void layoutVisibleCells();
    // The rows with height that meet the visible part of the content.
    std::vector<IndexPath> rowsInView() const;
    bool validRow(const IndexPath& indexPath) const;
    void handleTap(const Point& inTable);

    std::weak_ptr<TableViewDelegate> tableDelegate_;
    std::map<std::string, CellFactory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::set<IndexPath> selected_;
    std::set<IndexPath> rowsToReload_;
    std::vector<Section> sections_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    bool dirty_ = true;
    double measuredWidth_ = -1;
};

}  // namespace ui
