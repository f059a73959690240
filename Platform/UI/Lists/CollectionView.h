#pragma once
// A scrolling grid of items in sections, placed by a flow layout: items fill
// lines left to right, lines go down, each section under its header (headers
// may stay pinned to the top while their section scrolls under them). Like
// the table, only items on screen have cells, cells are reused by identifier,
// and a reload only marks the view for the next layout pass. Vertical flow only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Lists/TableView.h"

namespace ui {

class CollectionView;
class TapGestureRecognizer;

// A header or a cell: a view the collection reuses by identifier.
class PLATFORM_UI_API CollectionReusableView : public View {
public:
    explicit CollectionReusableView(const Rect& frame = {}) : View(frame) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    virtual void prepareForReuse() {}
    std::string className() const override { return "CollectionReusableView"; }

private:
    friend class CollectionView;
    std::string reuseIdentifier_;
};

class PLATFORM_UI_API CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(const Rect& frame = {});
    // Where the cell's own content goes; it fills the cell.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    void layoutSubviews() override;
    std::string className() const override { return "CollectionViewCell"; }

private:
    friend class CollectionView;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
};

inline constexpr const char* CollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";

struct PLATFORM_UI_API CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;
    // Headers draw above items.
    int zIndex = 0;
    bool isHeader = false;
    bool operator==(const CollectionViewLayoutAttributes&) const = default;
};

// The flow layout's figures; a delegate may give them per section or item.
struct PLATFORM_UI_API CollectionViewFlowLayout {
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    bool sectionHeadersPinToVisibleBounds = false;
};

class PLATFORM_UI_API CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int collectionViewNumberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAt(CollectionView&,
                                                                            const IndexPath& indexPath) = 0;
    // Section headers; none by default.
    virtual std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
        CollectionView&, const std::string& /*kind*/, const IndexPath& /*indexPath*/) {
        return nullptr;
    }
};

// Selection and the flow layout's per-section figures, each defaulting to the layout's.
class PLATFORM_UI_API CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual Size collectionViewSizeForItemAt(CollectionView& view, const IndexPath& indexPath);
    virtual EdgeInsets collectionViewInsetForSectionAt(CollectionView& view, int section);
    virtual double collectionViewMinimumLineSpacingForSectionAt(CollectionView& view, int section);
    virtual double collectionViewMinimumInteritemSpacingForSectionAt(CollectionView& view, int section);
    virtual Size collectionViewReferenceSizeForHeaderInSection(CollectionView& view, int section);
    virtual void collectionViewDidSelectItemAt(CollectionView&, const IndexPath&) {}
    virtual void collectionViewDidDeselectItemAt(CollectionView&, const IndexPath&) {}
};

class PLATFORM_UI_API CollectionView : public ScrollView {
public:
    static std::shared_ptr<CollectionView> create(const Rect& frame = {});
    explicit CollectionView(const Rect& frame = {});
    ~CollectionView() override;

    CollectionViewFlowLayout layout;
    std::weak_ptr<CollectionViewDataSource> dataSource;
    // Also the scroll view's delegate.
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return collectionDelegate_.lock(); }
    bool allowsSelection = true;

    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;
    void registerCell(const std::string& identifier, CellFactory factory);
    void registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                   SupplementaryFactory factory);
    template <typename Cell>
    void registerClass(const std::string& identifier) {
        registerCell(identifier, [] { return std::make_shared<Cell>(); });
    }
    // Unregistered identifiers are programming errors (std::logic_error).
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& identifier,
                                                                             const IndexPath& indexPath);

    void reloadData();
    void reloadItems(const std::vector<IndexPath>& indexPaths);

    int numberOfSections();
    int numberOfItemsInSection(int section);
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAt(const IndexPath& indexPath);
    // The header's attributes where it shows now (pinned headers follow the scrolling).
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForHeaderInSection(int section);
    std::optional<IndexPath> indexPathForItemAt(Point point);
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::shared_ptr<CollectionViewCell> cellForItemAt(const IndexPath& indexPath) const;
    std::shared_ptr<CollectionReusableView> headerViewForSection(int section) const;
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    void selectItem(const IndexPath& indexPath);
    void deselectItem(const IndexPath& indexPath);

    void layoutSubviews() override;
    std::string className() const override { return "CollectionView"; }

protected:
    void contentOffsetDidChange() override { setNeedsLayout(); }

private:
    struct Section {
        Rect header;
        std::vector<Rect> items;
        double bottom = 0;
    };
    void setupCollection();
    void ensureModel();
    void rebuildModel();
    Rect pinnedHeaderFrame(std::size_t section) const;
    void handleTap(Point point);

    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, SupplementaryFactory> supplementaryFactories_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> pool_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    std::map<int, std::shared_ptr<CollectionReusableView>> headers_;
    std::set<IndexPath> selected_;
    std::set<IndexPath> itemsToReload_;
    std::vector<Section> sections_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    bool dirty_ = true;
    double laidOutWidth_ = -1;
};

}  // namespace ui
