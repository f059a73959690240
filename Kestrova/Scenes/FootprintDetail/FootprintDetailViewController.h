#pragma once
// The account-list panel that slides down over the footprint sphere: a title bar, a sort-and-filter panel that
// slides out from under it, the grouped account list, a drag handle and a tinted blur behind them. The footprint
// screen embeds it as a child, hands it every sphere state with its accounts and hears back through
// FootprintDetailViewDelegate. Its four open states each have their own frame and layer positions. Everything runs
// on the main thread except `update`, which the footprint screen may also call from its display queue: it stores
// the new content at once and does the view work on the main queue.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Models/RenderingDataModel.h"
#include "KestrovaViz/Models/VizUserAccount.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailInteractor.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailPresenter.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailRouter.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewDelegate.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountDraggableView.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountHeader.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountHeaderFilterView.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountTitleCell.h"
#include "Kestrova/Core/Models/FootprintDetailAppearance.h"
#include "Kestrova/UI/Viz/VizStateType.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Drawing/Animation.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Navigation/ViewController.h"

class CustomBlurVisualEffectView;

class FootprintDetailViewController : public ui::ViewController,
                                      public FootprintDetailDisplayLogic,
                                      public DetailViewTapDelegate,
                                      public DetailViewSwipableDelegate,
                                      public GroupAccountHeaderFilterDelegate,
                                      public GroupAccountTitleCellDelegate,
                                      public ui::CollectionViewDataSource,
                                      public ui::CollectionViewDelegate {
public:
    static constexpr const char* storyboardName = "FootprintDetail";
    static constexpr const char* storyboardIdentifier = "FootprintDetailViewController";

    // A new panel from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<FootprintDetailViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<FootprintDetailViewController> create();
    ~FootprintDetailViewController() override;

    std::shared_ptr<FootprintDetailBusinessLogic> interactor;
    std::shared_ptr<FootprintDetailRouter> router;

    // Laid out in code; made with the view.
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::LayoutConstraint> collectionViewHeightConstraint;
    std::shared_ptr<ui::LayoutConstraint> collectionViewBottomConstraint;

    const std::string siteCatalystPageName;
    const std::shared_ptr<GroupAccountHeader> titleHeader;
    const std::shared_ptr<GroupAccountHeaderFilterView> filterHeader;
    const std::shared_ptr<GroupAccountDraggableView> draggableView;
    static constexpr double filterHeaderVizHeight = 114;
    static constexpr double filterHeaderListHeight = 215;
    static constexpr double titleHeaderHeight = 52;
    static constexpr double draggableViewHeight = 32;
    static constexpr double sectionHeaderHeight = 32;
    static constexpr double itemHeight = 112;
    static ui::Color panelColor();

    std::weak_ptr<FootprintDetailViewDelegate> delegate;

    // The title bar's height and the closed handle's top; the footprint screen sets it after its layout. The
    // constraints follow on a later turn of the main queue.
    double offsetClosed() const { return offsetClosed_; }
    void setOffsetClosed(double offset);
    // The panel's height with the list open.
    double offsetFull() const { return offsetFull_; }
    void setOffsetFull(double offset);

    // The sphere's render-ready model; the panel itself reads none of it.
    std::shared_ptr<viz::RenderingDataModel> dataModel;

    FootprintDetailAppearance currentAppearance() const { return currentAppearance_.load(); }
    // True while the sphere has a group or an account selected.
    bool isShown() const;
    const std::shared_ptr<CustomBlurVisualEffectView>& blurEffectView();

    // The one way to change the open state; the delegate hears of a change once its animation has started.
    // forceClose lays an unchanged state out again; needsDataReload reloads the list once the movement ends.
    void setAppearance(FootprintDetailAppearance appearance, double duration = 0.2,
                       ui::AnimationOptions animationOption = {}, bool forceClose = false,
                       bool needsDataReload = false);
    FootprintDetailAppearance getCurrentAppearance() override { return currentAppearance(); }

    // Takes the sphere's state (paths are positions in `data`) and its accounts in list order. Any thread.
    void update(const VizState& state, const std::vector<viz::VizUserAccount>& data);
    std::optional<viz::VizUserAccount> firstAccount() const;
    std::string titleForState() const;
    // Places the row (a list index path) just under its pinned section header.
    void scrollTo(const ui::IndexPath& indexPath, bool animated);

    // Title bar and handle.
    void dragInfoView(ui::PanGestureRecognizer& recognizer) override;
    void tapInfoView() override;
    void tapButton() override;
    // Sort-and-filter panel.
    void didSelect(const FilterSelection& filter) override;
    // Account rows' stars.
    void didSelectWithAccount(const FilterSelection& filter, const viz::VizUserAccount& account) override;

    // The list.
    int numberOfSections(ui::CollectionView& view) override;
    int collectionViewNumberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAt(ui::CollectionView& view,
                                                                        const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
        ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath) override;
    ui::Size collectionViewSizeForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    ui::EdgeInsets collectionViewInsetForSectionAt(ui::CollectionView& view, int section) override;
    double collectionViewMinimumLineSpacingForSectionAt(ui::CollectionView& view, int section) override;
    double collectionViewMinimumInteritemSpacingForSectionAt(ui::CollectionView& view, int section) override;
    ui::Size collectionViewReferenceSizeForHeaderInSection(ui::CollectionView& view, int section) override;
    void collectionViewDidSelectItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::string className() const override { return "FootprintDetailViewController"; }

protected:
    FootprintDetailViewController();
    friend class platform::Factory;

private:
    // What the list shows, replaced as one piece so the main thread never sees half an update.
    struct ListContent {
        VizState state = VizState::none();
        std::optional<std::vector<viz::VizUserAccount>> flatData;
        IndexPathGroups groupedData;
    };
    std::shared_ptr<const ListContent> content() const;
    static int count(const ListContent& content, int section);
    static int dataIndex(const ListContent& content, const ui::IndexPath& indexPath);
    static std::optional<ui::IndexPath> listIndex(const ListContent& content, const viz::IndexPath& dataIndex);
    void updateView(bool filterChanged, const std::vector<ui::IndexPath>& candidates,
                    const std::shared_ptr<const ListContent>& content);
    void updateTitle(std::optional<std::string> title);
    void updateAppearanceFrame(FootprintDetailAppearance previous, double duration,
                               ui::AnimationOptions animationOption, bool needsDataReload);
    void prepareUI();
    void prepareHeaders();
    void applyOffsets();
    double collectionHeightConstant(bool showingFilter) const;
    double minimumDraggableConstant() const;
    double handleHeight() const;
    std::shared_ptr<ui::CollectionViewCell> emptyCell(const ListContent& content, const ui::IndexPath& indexPath);
    void setup();

    double offsetClosed_ = 100;
    double offsetFull_ = 0;
    double draggableTouchPoint_ = 0;
    std::atomic<FootprintDetailAppearance> currentAppearance_{FootprintDetailAppearance::header};
    mutable std::mutex contentMutex_;
    std::shared_ptr<const ListContent> content_;
    std::shared_ptr<CustomBlurVisualEffectView> blurEffectView_;
    std::shared_ptr<ui::LayoutConstraint> titleHeaderHeightConstraint_;
    std::shared_ptr<ui::LayoutConstraint> draggableTopConstraint_;
    std::shared_ptr<ui::LayoutConstraint> filterHeaderTopConstraint_;
    std::shared_ptr<ui::LayoutConstraint> filterHeaderHeightConstraint_;
};
