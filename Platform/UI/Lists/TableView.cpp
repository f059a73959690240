/*
 * Turns a data source's sections and rows into a vertical stack of cells, creating cells for the
 * rows in view and recycling those that scroll away. Reloads and row edits mark the model or
 * single rows as stale; the next layout or geometry query rebuilds heights and offsets, and layout
 * then matches the visible cells to the content offset. Self-sizing rows start from an estimate
 * and are measured when their cell shows. Selection is kept by index path apart from the cells, so
 * it outlives recycling.
 */
#include "Platform/UI/Lists/TableView.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/Label.h"

namespace ui {

namespace {
// Below this a height hides its row: the platform's idiom is the smallest positive number.
constexpr double hidingHeight = 1e-6;
// The margins are used both to place the label and to compute the fitting height; the two must
// agree or a measured row would cut its text.
constexpr double cellMarginX = 16;
constexpr double cellMarginY = 11;
constexpr double standardRowHeight = 44;

Color selectedBackground() { return Color::rgba(0.85, 0.85, 0.85); }
}  // namespace

// Cells.

std::shared_ptr<TableViewCell> TableViewCell::create(const std::string& reuseIdentifier) {
    // The content view is attached here and not in the constructor, so that it joins its parent
    // once the cell is owned by a shared pointer.
    auto cell = std::make_shared<TableViewCell>(reuseIdentifier);
    cell->attachContentView();
    return cell;
}

// The 320 by 44 frame is a starting value; the table sets the real one during layout.
TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View({0, 0, 320, standardRowHeight}), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(View::create()) {
    // A row height set by the delegate can be smaller than the content, which would otherwise draw
    // over the rows below.
    setClipsToBounds(true);
}

// Does nothing when already attached, so the table can call it for cells that a factory or data
// source built without `create`. Index 0 keeps the content view behind views added straight to the
// cell.
void TableViewCell::attachContentView() {
    if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
}

const std::shared_ptr<View>& TableViewCell::contentView() { return contentView_; }

// Made on first use, so cells with their own content carry no label. A later call returns the same
// one.
const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        // Zero lets the text wrap over as many lines as it needs, which is what lets
        // `sizeThatFits` grow with the text.
        textLabel_->setNumberOfLines(0);
        contentView_->addSubview(textLabel_);
        // The label gets its frame in `layoutSubviews`, so a label created after a layout needs
        // another one.
        setNeedsLayout();
    }
    return textLabel_;
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    // With style `none` the state is still recorded but the background is left alone. Deselecting
    // clears the background of the content view; it does not restore an earlier colour.
    if (selectionStyle != SelectionStyle::none)
        contentView_->setBackgroundColor(selected ? std::optional<Color>(selectedBackground()) : std::nullopt);
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    // Must come before the frames are set, as a cell may reach its first layout without its
    // content view in place.
    attachContentView();
    contentView_->setFrame(bounds());
    // A 320 by 44 cell gives the label 288 by 22 at (16, 11). The clamp keeps the size from going
    // negative when the cell is smaller than its margins.
    if (textLabel_)
        textLabel_->setFrame({cellMarginX, cellMarginY, std::max(0.0, bounds().width() - 2 * cellMarginX),
                              std::max(0.0, bounds().height() - 2 * cellMarginY)});
}

// The height a self-sizing row takes: the label's height plus both margins, but at least 44. At
// width 320 the text wraps at 288; text 50 high gives 72, while text 18 high gives 40 and so 44.
// Other subviews do not count, so a cell with its own content has to override this.
Size TableViewCell::sizeThatFits(Size size) const {
    double height = standardRowHeight;
    if (textLabel_ && !textLabel_->text().empty()) {
        double text = textLabel_->sizeThatFits({std::max(0.0, size.width - 2 * cellMarginX), 0}).height;
        height = std::max(height, text + 2 * cellMarginY);
    }
    return {size.width, height};
}

// Delegate defaults.

double TableViewDelegate::tableViewHeightForRowAt(TableView& table, const IndexPath&) { return table.rowHeight; }

// Asked only when the table has a delegate: without one, `rebuildModel` skips headers and footers,
// and this property has no effect.
double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& table, int) { return table.sectionHeaderHeight; }

double TableViewDelegate::tableViewHeightForFooterInSection(TableView& table, int) { return table.sectionFooterHeight; }

// The table.

std::shared_ptr<TableView> TableView::create(const Rect& frame) {
    // Both setup steps need the table to be owned by a shared pointer already, since the tap
    // handler takes a weak reference to it.
    auto table = std::make_shared<TableView>(frame);
    table->setup();
    table->setupTable();
    return table;
}

// A table shorter than its frame can still be dragged, which a pull to refresh relies on.
TableView::TableView(const Rect& frame) : ScrollView(frame) { alwaysBounceVertical = true; }

TableView::~TableView() = default;

void TableView::setupTable() {
    // The table owns the recogniser and the recogniser owns this closure, so a strong reference
    // here would keep the table alive for good.
    auto weak = platform::weakSelf(this);
    tap_ = TapGestureRecognizer::create([weak](GestureRecognizer& r) {
        if (auto self = weak.lock()) self->handleTap(r.locationIn(self.get()));
    });
    // Touches still reach the views inside the cells while the tap is being recognised.
    tap_->cancelsTouchesInView = false;
    addGestureRecognizer(tap_);
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& d) {
    // Stored twice: once typed for the table's own calls, once as the base class's delegate for
    // scroll events. Setting `delegate` directly would leave the table's calls going to the old
    // one.
    tableDelegate_ = d;
    delegate = d;
    reloadData();
}

// Replaces an earlier factory for the identifier. Cells already pooled under it are still handed
// out first.
void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

// Takes the most recently pooled cell, or else asks the factory for a new one. Returns null when
// no factory is registered or it makes no cell. `prepareForReuse` runs on pooled cells, not on new
// ones.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = factories_.find(identifier);
    if (factory == factories_.end() || !factory->second) return nullptr;
    auto cell = factory->second();
    if (!cell) return nullptr;
    // `enqueue` picks the pool by this identifier, so it must match the one asked for, whatever
    // the factory set.
    cell->reuseIdentifier_ = identifier;
    cell->attachContentView();
    return cell;
}

// The strict variant: it throws instead of returning null. The registration check comes first, so
// an unregistered identifier throws even if its pool holds a cell.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath&) {
    if (!factories_.count(identifier))
        throw std::logic_error("unable to dequeue a cell with identifier " + identifier +
                               ": register a class for the identifier first");
    auto cell = dequeueReusableCell(identifier);
    if (!cell) throw std::logic_error("the cell factory for " + identifier + " made no cell");
    return cell;
}

// Asks the data source nothing yet. Several reloads before the next layout or query cost one
// rebuild.
void TableView::reloadData() {
    dirty_ = true;
    setNeedsLayout();
}

// The paths wait in a set, so a row named twice is reloaded once. A full rebuild before the next
// layout makes them obsolete and drops them.
void TableView::reloadRows(const std::vector<IndexPath>& indexPaths) {
    for (auto& path : indexPaths) rowsToReload_.insert(path);
    setNeedsLayout();
}

// Shifts the selection past the new rows; the rows themselves come from the data source, which
// must already hold them when the model is rebuilt. Paths are positions after the insertion, hence
// the ascending order: with row 2 selected, inserting 1 and 3 moves it to 3 and then to 4.
void TableView::insertRows(const std::vector<IndexPath>& indexPaths) {
    auto sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    for (auto& inserted : sorted) {
        std::set<IndexPath> moved;
        for (auto path : selected_) {
            if (path.section == inserted.section && path.row >= inserted.row) ++path.row;
            moved.insert(path);
        }
        selected_ = std::move(moved);
    }
    reloadData();
}

// Paths are positions before the deletion, so the highest goes first and the lower ones keep their
// meaning. With row 3 selected, deleting 1 and 3 drops it at once; in ascending order it would
// first become row 2 and wrongly stay selected.
void TableView::deleteRows(const std::vector<IndexPath>& indexPaths) {
    auto sorted = indexPaths;
    std::sort(sorted.rbegin(), sorted.rend());
    for (auto& removed : sorted) {
        std::set<IndexPath> kept;
        for (auto path : selected_) {
            if (path == removed) continue;
            if (path.section == removed.section && path.row > removed.row) --path.row;
            kept.insert(path);
        }
        selected_ = std::move(kept);
    }
    reloadData();
}

// Methods that read `sections_` for a caller run this first, so that an answer after `reloadData`
// reflects the new data without waiting for a layout.
void TableView::ensureModel() {
    if (dirty_) rebuildModel();
}

// Returns the height to use now and reports through `automatic` whether it is just an estimate.
// The comparison uses the value as given, before negative heights are raised to 0.
double TableView::askHeight(const IndexPath& indexPath, bool& automatic) {
    auto d = tableDelegate();
    double h = d ? d->tableViewHeightForRowAt(*this, indexPath) : rowHeight;
    automatic = h == automaticDimension;
    return automatic ? estimatedRowHeight : std::max(0.0, h);
}

void TableView::rebuildModel() {
    // Cleared before the data source and delegate are called: they receive the table, and a query
    // from them would otherwise start this rebuild again.
    dirty_ = false;
    rowsToReload_.clear();
    // Cells return to the pool before the model goes, ready to serve the new rows. The loop runs
    // over a copy, so it does not depend on `visible_` staying unchanged meanwhile.
    for (auto& [path, cell] : std::map(visible_)) enqueue(cell);
    visible_.clear();
    // The sections hold the references to these views, so they must leave the table before
    // `sections_` is cleared, or old headers would stay on screen.
    for (auto& section : sections_) {
        if (section.headerView) section.headerView->removeFromSuperview();
        if (section.footerView) section.footerView->removeFromSuperview();
    }
    sections_.clear();
    auto source = dataSource.lock();
    auto d = tableDelegate();
    // Without a data source the count is 0, so the loop below does not touch the null pointer.
    int count = source ? std::max(0, source->numberOfSections(*this)) : 0;
    sections_.resize(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        auto& section = sections_[static_cast<std::size_t>(s)];
        int rows = std::max(0, source->tableViewNumberOfRowsInSection(*this, s));
        section.heights.resize(static_cast<std::size_t>(rows));
        section.measured.assign(static_cast<std::size_t>(rows), true);
        for (int r = 0; r < rows; ++r) {
            bool automatic = false;
            section.heights[static_cast<std::size_t>(r)] = askHeight({s, r}, automatic);
            // False marks an estimate that `layoutVisibleCells` replaces once the row has a cell;
            // true marks a final height.
            section.measured[static_cast<std::size_t>(r)] = !automatic;
        }
        // An automatic height takes the view's current frame height, or 0 without a view. That is
        // why the view is requested before its height.
        auto extent = [](const std::shared_ptr<View>& view, double asked) {
            if (asked != automaticDimension) return std::max(0.0, asked);
            return view ? view->frame().height() : 0.0;
        };
        if (d) {
            section.headerView = d->tableViewViewForHeaderInSection(*this, s);
            section.header = extent(section.headerView, d->tableViewHeightForHeaderInSection(*this, s));
            section.footerView = d->tableViewViewForFooterInSection(*this, s);
            section.footer = extent(section.footerView, d->tableViewHeightForFooterInSection(*this, s));
        }
    }
    // Records the width these heights belong to, so the layout that follows does not ask for them
    // again.
    measuredWidth_ = bounds().width();
    computeOffsets();
}

// Stacks the sections from 0: header, rows, footer. A header of 30, rows of 44, 0 and 60 and a
// footer of 10 give row tops 30, 74 and 74, and the next section starts at 144. Must run after a
// change to a height, because the searches by position rely on ascending row tops.
void TableView::computeOffsets() {
    double y = 0;
    for (auto& section : sections_) {
        section.top = y;
        y += section.header;
        section.rowTops.resize(section.heights.size());
        for (std::size_t r = 0; r < section.heights.size(); ++r) {
            section.rowTops[r] = y;
            y += section.heights[r] < hidingHeight ? 0 : section.heights[r];
        }
        y += section.footer;
    }
    setContentSize({bounds().width(), y});
}

// Checks against the model as last built and does not rebuild it.
bool TableView::validRow(const IndexPath& p) const {
    return p.section >= 0 && p.section < static_cast<int>(sections_.size()) && p.row >= 0 &&
           p.row < static_cast<int>(sections_[static_cast<std::size_t>(p.section)].heights.size());
}

// Takes a cell off screen and pools it; the caller removes it from `visible_`. The highlight is
// cleared on the cell but `selected_` is untouched, so the row shows as selected again when it
// returns. A cell without an identifier is not pooled.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setSelected(false);
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

// The order matters: a rebuild already uses the current width and drops pending row reloads, so
// the two steps after it usually have nothing left to do, and cells are placed last, from final
// offsets.
void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    ensureModel();
    // Delegate heights are asked again too, since they may also depend on the width. Cells on
    // screen are kept and get new frames.
    if (bounds().width() != measuredWidth_) {
        // Self-sizing rows depend on the width: measure them again when they show.
        measuredWidth_ = bounds().width();
        for (std::size_t s = 0; s < sections_.size(); ++s)
            for (std::size_t r = 0; r < sections_[s].heights.size(); ++r) {
                bool automatic = false;
                sections_[s].heights[r] = askHeight({static_cast<int>(s), static_cast<int>(r)}, automatic);
                sections_[s].measured[r] = !automatic;
            }
        computeOffsets();
    }
    if (!rowsToReload_.empty()) {
        for (auto& path : rowsToReload_) {
            // A path may name a row that is no longer in the model.
            if (!validRow(path)) continue;
            if (auto it = visible_.find(path); it != visible_.end()) {
                // With the cell gone from `visible_`, `layoutVisibleCells` asks the data source
                // for the row afresh.
                enqueue(it->second);
                visible_.erase(it);
            }
            bool automatic = false;
            auto& section = sections_[static_cast<std::size_t>(path.section)];
            section.heights[static_cast<std::size_t>(path.row)] = askHeight(path, automatic);
            section.measured[static_cast<std::size_t>(path.row)] = !automatic;
        }
        rowsToReload_.clear();
        computeOffsets();
    }
    layoutVisibleCells();
}

// Marks the self-sizing rows on screen for another measurement with their present cells, without
// asking the data source. `askHeight` is called for its flag; the old height stands until the next
// layout.
void TableView::remeasureVisibleRows() {
    for (auto& [path, cell] : visible_) {
        if (!validRow(path)) continue;
        bool automatic = false;
        askHeight(path, automatic);
        if (automatic)
            sections_[static_cast<std::size_t>(path.section)].measured[static_cast<std::size_t>(path.row)] = false;
    }
    setNeedsLayout();
}

// Finds rows overlapping the visible range; one that merely touches an edge is left out. Hidden
// rows are skipped, so they get no cell.
std::vector<IndexPath> TableView::rowsInView() const {
    std::vector<IndexPath> rows;
    double top = contentOffset().y, bottom = top + bounds().height();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        auto& section = sections_[s];
        // Sections are stacked in order, so the ones after this lie below the view too.
        if (section.top >= bottom) break;
        // Finds the first row starting below the top edge, then steps back one to the row that may
        // cross it. With tops 30, 74 and 118 and an offset of 100, the search gives index 2 and
        // the step back gives row 1, which spans 74 to 118.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top);
        std::size_t r =
            first == section.rowTops.begin() ? 0 : static_cast<std::size_t>(first - section.rowTops.begin()) - 1;
        for (; r < section.heights.size() && section.rowTops[r] < bottom; ++r) {
            double h = section.heights[r];
            if (h >= hidingHeight && section.rowTops[r] + h > top)
                rows.push_back({static_cast<int>(s), static_cast<int>(r)});
        }
    }
    return rows;
}

void TableView::layoutVisibleCells() {
    auto source = dataSource.lock();
    auto d = tableDelegate();
    double width = bounds().width();
    // Measuring a self-sizing row moves the rows below it, so the visible range is found again until it holds.
    for (int pass = 0; pass < 8; ++pass) {
        // The row list is valid for one pass: a changed height moves the rows below. If a row
        // estimated at 44 measures 80, those rows move down by 36 and the last may leave the view.
        auto rows = rowsInView();
        // Cells of rows that left go to the pool first, so the rows that came can reuse them.
        std::set<IndexPath> wanted(rows.begin(), rows.end());
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (wanted.count(it->first)) {
                ++it;
                continue;
            }
            enqueue(it->second);
            it = visible_.erase(it);
        }
        bool remeasured = false;
        for (auto& path : rows) {
            std::shared_ptr<TableViewCell> cell;
            if (auto it = visible_.find(path); it != visible_.end()) {
                cell = it->second;
            } else if (source) {
                cell = source->tableViewCellForRowAt(*this, path);
                // The row stays empty and is asked for again on the next pass or layout.
                if (!cell) continue;
                cell->attachContentView();
                // Pooled cells come back unselected, so the highlight is restored from the index
                // paths.
                cell->setSelected(selected_.count(path) > 0);
                // Runs before the measurement below, so changes the delegate makes to the cell
                // count towards its height. `cellForRowAt` does not find the cell until this
                // returns.
                if (d) d->tableViewWillDisplay(*this, *cell, path);
                visible_[path] = cell;
            }
            if (!cell) continue;
            auto& section = sections_[static_cast<std::size_t>(path.section)];
            auto r = static_cast<std::size_t>(path.row);
            if (section.measured[r]) continue;
            // Set before comparing, so a row whose estimate was right is not measured again on
            // later layouts.
            section.measured[r] = true;
            double fitted = std::max(0.0, cell->sizeThatFits({width, 0}).height);
            if (fitted != section.heights[r]) {
                section.heights[r] = fitted;
                computeOffsets();
                remeasured = true;
                // The remaining paths were found with the old offsets, so the pass ends here and
                // the next one searches again.
                break;
            }
        }
        if (!remeasured) break;
    }
    // Frames are set after the passes, when the offsets have their values for this layout. The
    // paths came from `rowsInView`, so they index the sections directly.
    for (auto& [path, cell] : visible_) {
        auto& section = sections_[static_cast<std::size_t>(path.section)];
        cell->setFrame({0, section.rowTops[static_cast<std::size_t>(path.row)], width,
                        section.heights[static_cast<std::size_t>(path.row)]});
        // Inserting at the back keeps cells beneath headers and footers, which are added in front.
        if (cell->superview().get() != this) insertSubview(cell, 0);
    }
    double top = contentOffset().y, bottom = top + bounds().height();
    for (auto& section : sections_) {
        // The footer follows the last row, or the header when the section has no rows.
        double footerTop = section.top + section.header;
        if (!section.rowTops.empty())
            footerTop = section.rowTops.back() + (section.heights.back() < hidingHeight ? 0 : section.heights.back());
        auto place = [&](const std::shared_ptr<View>& view, double y, double h) {
            if (!view) return;
            // Headers and footers scroll with the content and are attached just while they overlap
            // the view; the section keeps them in between, so the delegate is not asked again.
            if (h > 0 && y < bottom && y + h > top) {
                view->setFrame({0, y, width, h});
                if (view->superview().get() != this) addSubview(view);
            } else if (view->superview().get() == this) {
                view->removeFromSuperview();
            }
        };
        place(section.headerView, section.top, section.header);
        place(section.footerView, footerTop, section.footer);
    }
}

int TableView::numberOfSections() {
    ensureModel();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureModel();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].heights.size());
}

// An invalid path gives an empty rectangle. A hidden row keeps its position but has height 0.
Rect TableView::rectForRow(const IndexPath& p) {
    ensureModel();
    if (!validRow(p)) return {};
    auto& section = sections_[static_cast<std::size_t>(p.section)];
    double h = section.heights[static_cast<std::size_t>(p.row)];
    return {0, section.rowTops[static_cast<std::size_t>(p.row)], bounds().width(), h < hidingHeight ? 0 : h};
}

Rect TableView::rectForHeaderInSection(int s) {
    ensureModel();
    if (s < 0 || s >= static_cast<int>(sections_.size())) return {};
    auto& section = sections_[static_cast<std::size_t>(s)];
    return {0, section.top, bounds().width(), section.header};
}

// Points in a header, in a footer or beside the table give no row. A shared edge belongs to the
// lower row: with tops 0 and 44, y = 44 is row 1.
std::optional<IndexPath> TableView::indexPathForRowAt(Point point) {
    ensureModel();
    if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        auto& section = sections_[s];
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
        // The point lies above this section's first row, or the section has no rows.
        if (it == section.rowTops.begin()) continue;
        auto r = static_cast<std::size_t>(it - section.rowTops.begin()) - 1;
        // Hidden rows share their top with the next one: step back to the one with height.
        while (r > 0 && section.heights[r] < hidingHeight) --r;
        double h = section.heights[r];
        if (h >= hidingHeight && point.y < section.rowTops[r] + h)
            return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
    return std::nullopt;
}

// Compares by identity among the cells on screen; a pooled cell has no path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (auto& [path, shown] : visible_)
        if (shown.get() == &cell) return path;
    return std::nullopt;
}

// Null for a row that is off screen, even if it exists.
std::shared_ptr<TableViewCell> TableView::cellForRowAt(const IndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    // Applies pending reloads and scrolling first, as `visible_` is brought up to date by layout
    // alone.
    layoutIfNeeded();
    std::vector<IndexPath> out;
    for (auto& [path, cell] : visible_) out.push_back(path);
    return out;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [path, cell] : visible_) out.push_back(cell);
    return out;
}

// Gives the view even when it is scrolled off screen, but reads the model as last built, without
// applying a pending reload.
std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    if (section < 0 || section >= static_cast<int>(sections_.size())) return nullptr;
    return sections_[static_cast<std::size_t>(section)].headerView;
}

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    // Comes before the validity check because it brings the model up to date.
    Rect row = rectForRow(indexPath);
    if (!validRow(indexPath)) return;
    double h = bounds().height();
    Point offset = contentOffset();
    switch (position) {
    case ScrollPosition::none: scrollRectToVisible(row, animated); return;
    case ScrollPosition::top: offset.y = row.minY(); break;
    // For a row from 500 to 544 in a table 400 high, `top` gives 500, `middle` 322 and `bottom`
    // 144.
    case ScrollPosition::middle: offset.y = row.midY() - h / 2; break;
    case ScrollPosition::bottom: offset.y = row.maxY() - h; break;
    }
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Rows near the ends cannot reach the wanted position: if the largest offset is 400, `top` for
    // a row at 500 stops at 400.
    offset.y = std::clamp(offset.y, lo.y, hi.y);
    setContentOffset(offset, animated);
}

// Selection by code does not notify the delegate. Null clears the selection, even when several
// rows may be selected; an invalid path in single selection clears it as well and selects nothing.
void TableView::selectRow(const std::optional<IndexPath>& indexPath, bool animated, ScrollPosition position) {
    if (!allowsMultipleSelection || !indexPath) {
        for (auto& path : selected_)
            if (auto cell = cellForRowAt(path)) cell->setSelected(false, animated);
        selected_.clear();
    }
    if (!indexPath || !validRow(*indexPath)) return;
    selected_.insert(*indexPath);
    if (auto cell = cellForRowAt(*indexPath)) cell->setSelected(true, animated);
    if (position != ScrollPosition::none) scrollToRow(*indexPath, position, animated);
}

// Also works for a row off screen, whose cell will come back unselected. The delegate is told by
// `handleTap`, not here.
void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
    selected_.erase(indexPath);
    if (auto cell = cellForRowAt(indexPath)) cell->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // With several rows selected this is the first in index path order, not the latest.
    return *selected_.begin();
}

void TableView::handleTap(const Point& inTable) {
    // A tap while the table is still gliding selects nothing.
    if (!allowsSelection || isDecelerating()) return;
    auto path = indexPathForRowAt(inTable);
    if (!path) return;
    // A delegate callback may release the last outside reference to the table; this one keeps it
    // alive until the method ends.
    auto keep = platform::strongSelf(this);
    auto d = tableDelegate();
    // With multiple selection, tapping a selected row toggles it off.
    if (allowsMultipleSelection && selected_.count(*path)) {
        deselectRow(*path, false);
        if (d) d->tableViewDidDeselectRowAt(*this, *path);
        return;
    }
    if (!allowsMultipleSelection) {
        // Loops over a copy because `deselectRow` erases from `selected_`. The delegate hears
        // about the old row before the new one.
        for (auto old : std::set(selected_)) {
            if (old == *path) continue;
            deselectRow(old, false);
            if (d) d->tableViewDidDeselectRowAt(*this, old);
        }
    }
    // In single selection, tapping the selected row again changes nothing here, but the delegate
    // is still told.
    selected_.insert(*path);
    if (auto cell = cellForRowAt(*path)) cell->setSelected(true, false);
    if (d) d->tableViewDidSelectRowAt(*this, *path);
}

}  // namespace ui
