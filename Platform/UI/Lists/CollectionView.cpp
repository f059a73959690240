/*
 * Arranges items in wrapping lines, section by section, and keeps cells only for those in sight.
 * rebuildModel asks the data source and delegate for counts and sizes and stores the resulting
 * frames in sections_. layoutSubviews compares those frames with the visible rectangle, retires
 * cells that left it into pool_, and asks the data source for the missing ones, which it can
 * dequeue from the same pool. Geometry queries call ensureModel first, so they need no layout
 * pass. Selection is kept by index path in selected_, apart from the cells, and so outlasts their
 * reuse.
 */
#include "Platform/UI/Lists/CollectionView.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/UI/App/GestureRecognizer.h"

namespace ui {

namespace {
// One pool map serves cells and supplementary views, and the kind in front keeps equal identifiers
// of different kinds apart.
std::string poolKey(const std::string& kind, const std::string& identifier) { return kind + "/" + identifier; }
}  // namespace

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : CollectionReusableView(frame), contentView_(View::create()) {}

void CollectionViewCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    // The content view is attached at the first layout, and again if it has been moved elsewhere.
    // Index 0 puts it beneath the cell's other subviews.
    if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
    contentView_->setFrame(bounds());
}

// These defaults read the view's layout object, so a delegate overrides only what varies.
// rebuildModel uses the same values when there is no delegate.
Size CollectionViewDelegate::collectionViewSizeForItemAt(CollectionView& view, const IndexPath&) {
    return view.layout.itemSize;
}
EdgeInsets CollectionViewDelegate::collectionViewInsetForSectionAt(CollectionView& view, int) {
    return view.layout.sectionInset;
}
double CollectionViewDelegate::collectionViewMinimumLineSpacingForSectionAt(CollectionView& view, int) {
    return view.layout.minimumLineSpacing;
}
double CollectionViewDelegate::collectionViewMinimumInteritemSpacingForSectionAt(CollectionView& view, int) {
    return view.layout.minimumInteritemSpacing;
}
Size CollectionViewDelegate::collectionViewReferenceSizeForHeaderInSection(CollectionView& view, int) {
    return view.layout.headerReferenceSize;
}

// Setup cannot move into the constructor: setupCollection takes a weak pointer to the view, which
// requires a shared owner to exist already.
std::shared_ptr<CollectionView> CollectionView::create(const Rect& frame) {
    auto view = std::make_shared<CollectionView>(frame);
    view->setup();
    view->setupCollection();
    return view;
}

CollectionView::CollectionView(const Rect& frame) : ScrollView(frame) {}

CollectionView::~CollectionView() = default;

void CollectionView::setupCollection() {
    // The view keeps the recognizer, so a strong capture would be a cycle and neither would be
    // freed.
    auto weak = platform::weakSelf(this);
    tap_ = TapGestureRecognizer::create([weak](GestureRecognizer& r) {
        if (auto self = weak.lock()) self->handleTap(r.locationIn(self.get()));
    });
    // Recognizing a tap should not take the touch away from controls inside a cell.
    tap_->cancelsTouchesInView = false;
    addGestureRecognizer(tap_);
}

void CollectionView::setDelegate(const std::shared_ptr<CollectionViewDelegate>& d) {
    // The delegate is stored twice: in its full type for this class, and in the scroll view's own
    // slot. The reload follows because sizes and insets may now come from it.
    collectionDelegate_ = d;
    delegate = d;
    reloadData();
}

void CollectionView::registerCell(const std::string& identifier, CellFactory factory) {
    cellFactories_[identifier] = std::move(factory);
}

void CollectionView::registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                               SupplementaryFactory factory) {
    supplementaryFactories_[poolKey(kind, identifier)] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath&) {
    // Registration is checked before the pool, so an unknown identifier fails on the first request
    // and not only when the pool runs dry.
    auto factory = cellFactories_.find(identifier);
    if (factory == cellFactories_.end())
        throw std::logic_error("unable to dequeue a cell with identifier " + identifier +
                               ": register a class for the identifier first");
    auto& pool = pool_[poolKey("cell", identifier)];
    if (!pool.empty()) {
        // The most recently retired cell is taken first. Only recycled cells get prepareForReuse;
        // a newly made one does not.
        auto cell = std::static_pointer_cast<CollectionViewCell>(pool.back());
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    // An empty factory and one that returns null end in the same error.
    auto cell = factory->second ? factory->second() : nullptr;
    if (!cell) throw std::logic_error("the cell factory for " + identifier + " made no cell");
    // The full pool key is stored, not the bare identifier, so a retired cell can be filed by its
    // reuseIdentifier() directly.
    cell->reuseIdentifier_ = poolKey("cell", identifier);
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         const IndexPath&) {
    auto key = poolKey(kind, identifier);
    auto factory = supplementaryFactories_.find(key);
    if (factory == supplementaryFactories_.end())
        throw std::logic_error("unable to dequeue a " + kind + " view with identifier " + identifier +
                               ": register a class for the identifier first");
    auto& pool = pool_[key];
    if (!pool.empty()) {
        auto view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto view = factory->second ? factory->second() : nullptr;
    if (!view) throw std::logic_error("the factory for " + key + " made no view");
    view->reuseIdentifier_ = key;
    return view;
}

// Only marks the model, so several calls before the next layout cost a single rebuild.
void CollectionView::reloadData() {
    dirty_ = true;
    setNeedsLayout();
}

// Only the cells are replaced, at the next layout. Counts and frames in sections_ are not
// recomputed, so a changed item size or number calls for reloadData().
void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
    itemsToReload_.insert(indexPaths.begin(), indexPaths.end());
    setNeedsLayout();
}

void CollectionView::ensureModel() {
    // Width decides where lines wrap, so a new width forces a rebuild; a change of height alone
    // does not.
    if (dirty_ || bounds().width() != laidOutWidth_) rebuildModel();
}

void CollectionView::rebuildModel() {
    // Both marks are updated before any callback. A data source that queries this view during the
    // rebuild therefore does not start another one, and a reloadData() made from a callback is
    // kept for the next pass.
    bool reload = dirty_;
    dirty_ = false;
    laidOutWidth_ = bounds().width();
    // Only a reload discards the views. After a mere change of width the existing cells and
    // headers stay and are given new frames.
    if (reload) {
        auto recycle = [this](const std::shared_ptr<CollectionReusableView>& view) {
            view->removeFromSuperview();
            // A view without a reuse identifier did not come from a dequeue call, so it is dropped
            // instead of pooled.
            if (!view->reuseIdentifier().empty()) pool_[view->reuseIdentifier()].push_back(view);
        };
        for (auto& [path, cell] : visible_) {
            // Clears the mark on the cell only. selected_ is untouched, so an item at the same
            // path appears selected again after the reload.
            cell->setSelected(false);
            recycle(cell);
        }
        for (auto& [section, header] : headers_) recycle(header);
        visible_.clear();
        headers_.clear();
        itemsToReload_.clear();
    }
    sections_.clear();
    auto source = dataSource.lock();
    auto d = collectionDelegate();
    // Without a data source the count is 0, so the loop below can use source unchecked. Negative
    // counts are treated as 0.
    int count = source ? std::max(0, source->numberOfSections(*this)) : 0;
    double width = bounds().width();
    double y = 0;
    for (int s = 0; s < count; ++s) {
        Section section;
        Size headerSize = d ? d->collectionViewReferenceSizeForHeaderInSection(*this, s) : layout.headerReferenceSize;
        section.header = {0, y, width, headerSize.height};
        y += headerSize.height;
        EdgeInsets inset = d ? d->collectionViewInsetForSectionAt(*this, s) : layout.sectionInset;
        double lineSpacing = d ? d->collectionViewMinimumLineSpacingForSectionAt(*this, s) : layout.minimumLineSpacing;
        double itemSpacing =
            d ? d->collectionViewMinimumInteritemSpacingForSectionAt(*this, s) : layout.minimumInteritemSpacing;
        int items = std::max(0, source->collectionViewNumberOfItemsInSection(*this, s));
        y += inset.top;
        double x = inset.left, lineHeight = 0;
        // True only until the section's first item is placed. It needs no reset on wrapping,
        // because the wrapped item goes on the new line at once.
        bool lineEmpty = true;
        for (int i = 0; i < items; ++i) {
            // With width 320, side insets of 10, items 90 wide and spacing 10, items start at 10,
            // 110 and 210. The fourth would start at 310 and end at 400, past the limit of 310, so
            // it wraps.
            Size size = d ? d->collectionViewSizeForItemAt(*this, {s, i}) : layout.itemSize;
            // An item that does not fit starts the next line; one too wide for any line gets a line of its own.
            if (!lineEmpty && x + size.width > width - inset.right) {
                y += lineHeight + lineSpacing;
                x = inset.left;
                lineHeight = 0;
            }
            section.items.push_back({x, y, size.width, size.height});
            x += size.width + itemSpacing;
            // Items on a line share their top edge, and the tallest one decides how far down the
            // next line starts.
            lineHeight = std::max(lineHeight, size.height);
            lineEmpty = false;
        }
        // The last line's height has not been added yet. In an empty section it is 0, leaving just
        // the header and insets.
        y += lineHeight + inset.bottom;
        section.bottom = y;
        sections_.push_back(std::move(section));
    }
    setContentSize({width, y});
}

Rect CollectionView::pinnedHeaderFrame(std::size_t s) const {
    const auto& section = sections_[s];
    Rect frame = section.header;
    if (layout.sectionHeadersPinToVisibleBounds) {
        // The header stays at the top while its section scrolls under it, and leaves with the section's end.
        double top = contentOffset().y + adjustedContentInset().top;
        // Take a header at 200, 40 high, in a section ending at 600. With the visible top at 300
        // it sits at 300; with the top at 580 it is held at 560, so the section's end pushes it
        // out.
        double pinned = std::min(std::max(frame.y(), top), section.bottom - frame.height());
        // Keeps the header from rising above its own place when the section ends too close to its
        // start, as negative insets can cause.
        frame.origin.y = std::max(frame.y(), pinned);
    }
    return frame;
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Must come before sections_ is read, and may itself empty visible_ and headers_.
    ensureModel();
    auto source = dataSource.lock();
    Rect visibleRect{contentOffset(), bounds().size};
    // Cells go to the pool before new ones are requested, so the data source may get the same cell
    // back. Paths out of sight need nothing, since their cells are requested when they appear.
    for (auto& path : itemsToReload_) {
        if (auto it = visible_.find(path); it != visible_.end()) {
            it->second->removeFromSuperview();
            it->second->setSelected(false);
            pool_[it->second->reuseIdentifier()].push_back(it->second);
            visible_.erase(it);
        }
    }
    itemsToReload_.clear();
    std::set<IndexPath> wanted;
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t i = 0; i < sections_[s].items.size(); ++i)
            if (sections_[s].items[i].intersects(visibleRect))
                wanted.insert({static_cast<int>(s), static_cast<int>(i)});
    // Cells that left the visible area are retired before the loop below asks for new ones, so
    // scrolling can reuse them in the same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        it->second->setSelected(false);
        pool_[it->second->reuseIdentifier()].push_back(it->second);
        it = visible_.erase(it);
    }
    for (auto& path : wanted) {
        auto& cell = visible_[path];
        if (!cell && source) {
            cell = source->collectionViewCellForItemAt(*this, path);
            // The lookup above has already created an empty slot, which must go again if the
            // source gives no cell. The item is then asked for anew at the next pass.
            if (!cell) {
                visible_.erase(path);
                continue;
            }
            // A reused cell knows nothing of its new path, so its selection state comes from
            // selected_.
            cell->setSelected(selected_.count(path) > 0);
        }
        if (!cell) continue;
        // Existing cells get their frame as well, which is how they move after a change of width.
        cell->setFrame(sections_[static_cast<std::size_t>(path.section)].items[static_cast<std::size_t>(path.row)]);
        if (cell->superview().get() != this) insertSubview(cell, 0);
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        int section = static_cast<int>(s);
        Rect frame = pinnedHeaderFrame(s);
        // The pinned frame is tested, not the natural one, so a header stays while its section is
        // in sight. A height of 0 means no header.
        bool shows = frame.height() > 0 && frame.intersects(visibleRect);
        auto it = headers_.find(section);
        if (!shows) {
            if (it != headers_.end()) {
                it->second->removeFromSuperview();
                if (!it->second->reuseIdentifier().empty()) pool_[it->second->reuseIdentifier()].push_back(it->second);
                headers_.erase(it);
            }
            continue;
        }
        if (it == headers_.end() && source) {
            auto header = source->collectionViewViewForSupplementaryElementOfKind(
                *this, CollectionElementKindSectionHeader, {section, 0});
            if (!header) continue;
            it = headers_.emplace(section, header).first;
        }
        if (it == headers_.end()) continue;
        // A pinned frame depends on the scroll offset, so it is set on each pass.
        it->second->setFrame(frame);
        // Headers above the items, pinned ones included.
        if (it->second->superview().get() != this) addSubview(it->second);
        else bringSubviewToFront(*it->second);
    }
}

int CollectionView::numberOfSections() {
    ensureModel();
    return static_cast<int>(sections_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    ensureModel();
    // An unknown section counts as empty instead of being an error, and layoutAttributesForItemAt
    // relies on this to reject a bad section and a bad row with one test.
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].items.size());
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAt(const IndexPath& p) {
    if (p.row < 0 || p.row >= numberOfItemsInSection(p.section)) return std::nullopt;
    return CollectionViewLayoutAttributes{
        p, sections_[static_cast<std::size_t>(p.section)].items[static_cast<std::size_t>(p.row)]};
}

// The frame is the pinned one, so with pinning on the answer depends on the current scroll offset.
std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForHeaderInSection(int section) {
    if (section < 0 || section >= numberOfSections()) return std::nullopt;
    return CollectionViewLayoutAttributes{{section, 0}, pinnedHeaderFrame(static_cast<std::size_t>(section)), 10, true};
}

// The point is in content coordinates, like the stored frames. Points in spacing, insets or
// headers normally match no item, and where items overlap the earliest one wins.
std::optional<IndexPath> CollectionView::indexPathForItemAt(Point point) {
    ensureModel();
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t i = 0; i < sections_[s].items.size(); ++i)
            if (sections_[s].items[i].contains(point)) return IndexPath{static_cast<int>(s), static_cast<int>(i)};
    return std::nullopt;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    // visible_ is brought up to date only by layout, so pending layout has to run before it is
    // read.
    layoutIfNeeded();
    std::vector<IndexPath> out;
    for (auto& [path, cell] : visible_) out.push_back(path);
    return out;
}

// Does not trigger layout, so it returns null for an item out of sight or not yet laid out, even
// if the item exists.
std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAt(const IndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::shared_ptr<CollectionReusableView> CollectionView::headerViewForSection(int section) const {
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

void CollectionView::selectItem(const IndexPath& indexPath) {
    // Loops over a copy, because deselectItem erases from selected_. The delegate is not told
    // about selections made in code.
    for (auto& path : std::set(selected_)) deselectItem(path);
    selected_.insert(indexPath);
    if (auto cell = cellForItemAt(indexPath)) cell->setSelected(true);
}

void CollectionView::deselectItem(const IndexPath& indexPath) {
    // The path is forgotten even when its cell is out of sight, so the cell comes back unselected.
    selected_.erase(indexPath);
    if (auto cell = cellForItemAt(indexPath)) cell->setSelected(false);
}

void CollectionView::handleTap(Point point) {
    if (!allowsSelection) return;
    // A tap on a pinned header is the header's, not the item scrolled under it.
    for (auto& [section, header] : headers_)
        if (header->frame().contains(point)) return;
    auto path = indexPathForItemAt(point);
    if (!path) return;
    // A delegate callback may release the last outside reference to this view, so it is held until
    // the method ends.
    auto keep = platform::strongSelf(this);
    auto d = collectionDelegate();
    // With {0, 1} selected, a tap on {0, 3} reports the deselection of {0, 1} and then the
    // selection of {0, 3}. Tapping the selected item again reports only a selection. Each callback
    // runs after selected_ has been updated.
    for (auto& old : std::set(selected_)) {
        if (old == *path) continue;
        deselectItem(old);
        if (d) d->collectionViewDidDeselectItemAt(*this, old);
    }
    selectItem(*path);
    if (d) d->collectionViewDidSelectItemAt(*this, *path);
}

}  // namespace ui
