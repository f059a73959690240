/*
 * Runs the sliding account panel: its four appearances, the drag between them and the grouped list
 * inside. update() builds a new ListContent under contentMutex_ and leaves the view work to the
 * main queue, while the methods that read the list take a snapshot through content(). Taps,
 * scrolls, drags and a cleared filter meet in setAppearance, and updateAppearanceFrame turns the
 * chosen appearance into constraint values and an animated height. That geometry rests on the
 * closed and full offsets, which the owner has to set first. Choices leave through the weakly held
 * delegate.
 */
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailDescriptionModel.h"
#include "Kestrova/Scenes/FootprintDetail/SortTypeSectionTitle.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupTextCell.h"
#include "Kestrova/Scenes/FootprintDetail/Views/GroupTextView.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/UI/Viz/CustomBlurVisualEffectView.h"
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {

// What a row shows of its account; a new list that differs in none of it needs no full reload.
bool sameRows(const std::optional<std::vector<viz::VizUserAccount>>& old,
              const std::vector<viz::VizUserAccount>& next) {
    // With no earlier list the answer is no, so the first update reloads everything. Accounts are
    // compared position by position: the same accounts in another order count as different,
    // because rows are found by position.
    if (!old || old->size() != next.size()) return false;
    for (std::size_t i = 0; i < next.size(); ++i) {
        const auto& a = (*old)[i];
        const auto& b = next[i];
        if (a.objectId() != b.objectId() || a.name() != b.name() || a.email() != b.email() ||
            a.favorite() != b.favorite() || a.hasBreach() != b.hasBreach() ||
            a.hasPersonalData() != b.hasPersonalData() || a.createdDate() != b.createdDate() ||
            corvaneDomainCategory(a) != corvaneDomainCategory(b) ||
            corvaneStatusCategory(a) != corvaneStatusCategory(b))
            return false;
    }
    return true;
}
}  // namespace

ui::Color FootprintDetailViewController::panelColor() { return ui::Color::rgb(0x010F4B); }

std::shared_ptr<FootprintDetailViewController> FootprintDetailViewController::getInstance() {
    return ui::Storyboard::named(storyboardName)->instantiate<FootprintDetailViewController>(storyboardIdentifier);
}

std::shared_ptr<FootprintDetailViewController> FootprintDetailViewController::create() {
    return platform::Factory::make<FootprintDetailViewController>();
}

FootprintDetailViewController::FootprintDetailViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Home"),
      titleHeader(GroupAccountHeader::create()),
      filterHeader(GroupAccountHeaderFilterView::create()),
      draggableView(GroupAccountDraggableView::create()),
      content_(std::make_shared<const ListContent>()) {
    // The headers, the handle and an empty list content exist from construction on. So content()
    // has something to return, and the handle's height can be asked for, before the view is
    // loaded.
    titleHeader->setBackgroundColor(panelColor());
    if (filterHeader->contentView) filterHeader->contentView->setBackgroundColor(panelColor());
    draggableView->setBackgroundColor(panelColor());
}

FootprintDetailViewController::~FootprintDetailViewController() = default;

void FootprintDetailViewController::setup() {
    screen::wire<FootprintDetailInteractor, FootprintDetailPresenter, FootprintDetailRouter>(*this);
}

const std::shared_ptr<CustomBlurVisualEffectView>& FootprintDetailViewController::blurEffectView() {
    if (!blurEffectView_) {
        blurEffectView_ = CustomBlurVisualEffectView::create(0.08, 0.2, panelColor().withAlphaComponent(0.7));
        // Starts invisible; viewDidAppear fades it in.
        blurEffectView_->setAlpha(0);
    }
    return blurEffectView_;
}

// Tells whether the state holds a selection, not how far the panel is open.
bool FootprintDetailViewController::isShown() const { return !content()->state.isNone(); }

// MARK: View set-up

void FootprintDetailViewController::loadView() {
    auto root = ui::View::create();
    setView(root);
    // The list's own place: full width, a fixed height, its bottom where the handle begins.
    collectionView = ui::CollectionView::create();
    collectionView->setBackgroundColor(ui::Color::clearColor());
    collectionView->setAccessibilityIdentifier("footprintDetailList");
    collectionView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(collectionView);
    // The list has a fixed height and hangs from the root's bottom edge. When the root gets
    // shorter the list is not squeezed but slides up past the top, and its rows keep their layout
    // through the whole movement.
    collectionViewHeightConstraint = collectionView->heightAnchor().constraintEqualToConstant(0);
    // Written from the root's bottom to the list's, so a positive constant lifts the list above
    // the edge. prepareHeaders sets it to the handle's height.
    collectionViewBottomConstraint = root->bottomAnchor().constraintEqualTo(collectionView->bottomAnchor());
    ui::LayoutConstraint::activate({collectionView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                    collectionView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                    collectionViewHeightConstraint, collectionViewBottomConstraint});
}

void FootprintDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    prepareUI();
}

void FootprintDetailViewController::prepareUI() {
    auto self = platform::strongSelf(this);
    // The cell and header types are registered before the data source is set, since the list can
    // only dequeue identifiers it knows.
    collectionView->registerCell(GroupAccountTitleCell::identifier, [] { return GroupAccountTitleCell::create(); });
    collectionView->registerCell(GroupTextCell::identifier, [] { return GroupTextCell::create(); });
    collectionView->registerSupplementaryView(ui::CollectionElementKindSectionHeader, GroupTextView::identifier,
                                              [] { return GroupTextView::create(); });
    collectionView->layout.sectionHeadersPinToVisibleBounds = true;
    collectionView->dataSource = std::static_pointer_cast<ui::CollectionViewDataSource>(self);
    collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    prepareHeaders();
    auto root = view();
    // While the panel is closed the list reaches above the root's top edge; without clipping it
    // would be drawn over the screen around the panel.
    root->setClipsToBounds(true);
    auto blur = blurEffectView();
    addAsCustomViewToView(*blur, *root);
    root->sendSubviewToBack(*blur);
    // The list stays hidden until a drag or an open appearance shows it, and its rows cannot be
    // chosen until updateView sees a state with a selection.
    collectionView->setHidden(true);
    collectionView->allowsSelection = false;
}

void FootprintDetailViewController::prepareHeaders() {
    auto self = platform::strongSelf(this);
    titleHeader->tapDelegate = std::static_pointer_cast<DetailViewTapDelegate>(self);
    filterHeader->delegate = std::static_pointer_cast<GroupAccountHeaderFilterDelegate>(self);
    draggableView->swipeDelegate = std::static_pointer_cast<DetailViewSwipableDelegate>(self);
    auto root = view();
    root->addSubview(filterHeader);
    root->addSubview(titleHeader);
    root->addSubview(draggableView);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{titleHeader, filterHeader, draggableView})
        part->setTranslatesAutoresizingMaskIntoConstraints(false);

    titleHeaderHeightConstraint_ = titleHeader->heightAnchor().constraintEqualToConstant(titleHeaderHeight);
    ui::LayoutConstraint::activate({titleHeader->topAnchor().constraintEqualTo(root->topAnchor()),
                                    titleHeader->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                    titleHeader->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                    titleHeaderHeightConstraint_});

    auto handleHeightConstraint = draggableView->heightAnchor().constraintEqualToConstant(draggableViewHeight);
    // The handle keeps its own height constraint, so handleHeight() has a value to fall back on
    // before the first layout.
    draggableView->setHeightConstraint(handleHeightConstraint);
    // This is the constraint a drag moves; the handle's place is measured from the root's top.
    draggableTopConstraint_ = draggableView->topAnchor().constraintEqualTo(root->topAnchor());
    ui::LayoutConstraint::activate({handleHeightConstraint, draggableTopConstraint_,
                                    draggableView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                    draggableView->trailingAnchor().constraintEqualTo(root->trailingAnchor())});

    filterHeaderHeightConstraint_ = filterHeader->heightAnchor().constraintEqualToConstant(filterHeaderVizHeight);
    // Parks the filter header behind the title: raised by its own height, its bottom edge meets
    // the title's bottom edge.
    filterHeaderTopConstraint_ =
        filterHeader->topAnchor().constraintEqualTo(titleHeader->bottomAnchor(), -filterHeaderVizHeight);
    ui::LayoutConstraint::activate({filterHeader->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                    filterHeader->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                    filterHeaderHeightConstraint_, filterHeaderTopConstraint_});

    // The order of these calls sets the stacking: the title ends in front, the filter below it and
    // the handle below both. The filter can thus slide out from under the title, and it covers the
    // handle where they meet.
    root->bringSubviewToFront(*draggableView);
    root->bringSubviewToFront(*filterHeader);
    root->bringSubviewToFront(*titleHeader);
    collectionViewBottomConstraint->setConstant(handleHeightConstraint->constant());
}

void FootprintDetailViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (!systemSupportsLargeTitles()) blurEffectView()->addAnimator(0.1);
    auto weak = platform::weakSelf<FootprintDetailViewController>(this);
    ui::View::animate(0.1, [weak] {
        if (auto self = weak.lock()) self->blurEffectView()->setAlpha(1);
    });
}

// MARK: Offsets

void FootprintDetailViewController::setOffsetClosed(double offset) {
    // The value is stored at once and the constraints follow on the main queue. The block reads
    // the field and not the argument, so after two quick calls both blocks apply the later value.
    // The closed offset serves as the handle's top and as the title's height.
    offsetClosed_ = offset;
    auto weak = platform::weakSelf<FootprintDetailViewController>(this);
    platform::DispatchQueue::main().async([weak] {
        if (auto self = weak.lock()) {
            if (self->draggableTopConstraint_) self->draggableTopConstraint_->setConstant(self->offsetClosed_);
            if (self->titleHeaderHeightConstraint_)
                self->titleHeaderHeightConstraint_->setConstant(self->offsetClosed_);
        }
    });
}

void FootprintDetailViewController::setOffsetFull(double offset) {
    // The list height depends on both offsets. When the two setters run in one turn of the main
    // queue, this block comes after both and sees both values, whichever was set first. The height
    // leaves out the filter; the next change of appearance corrects it if the filter shows.
    offsetFull_ = offset;
    auto weak = platform::weakSelf<FootprintDetailViewController>(this);
    platform::DispatchQueue::main().async([weak] {
        if (auto self = weak.lock())
            if (self->collectionViewHeightConstraint)
                self->collectionViewHeightConstraint->setConstant(self->collectionHeightConstant(false));
    });
}

double FootprintDetailViewController::handleHeight() const {
    // Before its first layout the handle has no bounds yet; its height constraint says what they will be.
    const double height = draggableView->bounds().size.height;
    if (height > 0) return height;
    const auto& constraint = draggableView->heightConstraint();
    return constraint ? constraint->constant() : 0;
}

// Until the footprint screen has set the offsets the difference is negative; a list never gets a negative height.
double FootprintDetailViewController::collectionHeightConstant(bool showingFilter) const {
    // With a full offset of 600, a closed offset of 100 and a handle of 30 the list gets 470, less
    // filterHeaderListHeight while the filter shows.
    const double height = offsetFull_ - offsetClosed_ - (showingFilter ? filterHeaderListHeight : 0) - handleHeight();
    return std::max(0.0, height);
}

// The upper limit of a drag: the handle cannot be pulled over the title. It comes from the
// laid-out bounds, so it is 0 before the first layout.
double FootprintDetailViewController::minimumDraggableConstant() const { return titleHeader->bounds().size.height; }

// MARK: Appearance

void FootprintDetailViewController::setAppearance(FootprintDetailAppearance appearance, double duration,
                                                  ui::AnimationOptions animationOption, bool forceClose,
                                                  bool needsDataReload) {
    const auto previous = currentAppearance();
    if (appearance != previous) {
        // Stored before the layout, because updateAppearanceFrame reads it as the target. The
        // listener is told after the animation has been started, not after it has ended.
        currentAppearance_ = appearance;
        updateAppearanceFrame(previous, duration, animationOption, needsDataReload);
        if (auto listener = delegate.lock()) listener->didChangeAppearance(*this, appearance);
    } else if (forceClose) {
        // The appearance stays the same but its layout is put back. A drag that ends where it
        // started has moved the handle and the frame, and they have to return. The listener hears
        // nothing, as nothing changed for it.
        updateAppearanceFrame(previous, duration, animationOption, needsDataReload);
    }
}

void FootprintDetailViewController::updateAppearanceFrame(FootprintDetailAppearance previous, double duration,
                                                          ui::AnimationOptions animationOption, bool needsDataReload) {
    // The list's height constraint is made in loadView and used further down without a check, so
    // the view must exist first.
    loadViewIfNeeded();
    const double closed = offsetClosed_;
    const double full = offsetFull_;
    const double handle = handleHeight();
    auto setHandleTop = [this](double top) {
        if (draggableTopConstraint_) draggableTopConstraint_->setConstant(top);
    };
    auto setFilterTop = [this](double top) {
        if (filterHeaderTopConstraint_) filterHeaderTopConstraint_->setConstant(top);
    };
    auto setFilterHeight = [this](double height) {
        if (filterHeaderHeightConstraint_) filterHeaderHeightConstraint_->setConstant(height);
    };
    const auto current = currentAppearance();
    double height = closed;
    // Closed to closed comes about through a forced call, as when a drag from the closed panel is
    // released upwards.
    if (previous == FootprintDetailAppearance::header && current == FootprintDetailAppearance::header)
        filterHeader->showSort(false, false);
    switch (current) {
    case FootprintDetailAppearance::header:
        titleHeader->lineView->setAlpha(1);
        titleHeader->showFilter(false);
        setHandleTop(closed);
        draggableView->animatedLineView()->setLevel(0);
        // The filter is parked by its whole height, which depends on where the panel comes from:
        // the list height after an open list, the other height otherwise. The completion below
        // then gives it the closed size.
        setFilterTop(showingList(previous) ? -filterHeaderListHeight : -filterHeaderVizHeight);
        // With a closed offset of 100 and a handle of 30 the handle spans 100 to 130, and the
        // panel is 130 high.
        height = closed + handle;
        break;
    case FootprintDetailAppearance::headerList:
        collectionView->setHidden(false);
        titleHeader->lineView->setAlpha(0);
        titleHeader->showFilter(false);
        height = full;
        // Puts the handle's lower edge on the panel's: with a full offset of 600 and a handle of
        // 30 its top is at 570.
        setHandleTop(full - handle);
        draggableView->animatedLineView()->setLevel(1);
        setFilterTop(-filterHeader->bounds().size.height);
        break;
    case FootprintDetailAppearance::headerFilter:
        titleHeader->lineView->setAlpha(0);
        titleHeader->showFilter(true);
        // The handle is not moved for this appearance. The filter opens in front of it, and the
        // panel grows to fit the title and the filter.
        height = closed + filterHeaderVizHeight;
        filterHeader->showSort(false, false);
        setFilterTop(0);
        filterHeader->bottomLine->setAlpha(1);
        break;
    case FootprintDetailAppearance::headerFilterList:
        if (!showingList(previous)) {
            setFilterHeight(filterHeaderListHeight);
            setFilterTop(-collectionHeightConstant(true) - filterHeaderListHeight);
            filterHeader->setNeedsLayout();
            collectionView->setHidden(false);
        }
        titleHeader->lineView->setAlpha(0);
        titleHeader->showFilter(true);
        setHandleTop(full - handle);
        draggableView->animatedLineView()->setLevel(1);
        height = full;
        filterHeader->showSort(true, true);
        setFilterTop(0);
        filterHeader->bottomLine->setAlpha(0);
        break;
    }
    // Runs after the switch for every appearance, since the list gives up room to the filter
    // whenever the filter shows.
    collectionViewHeightConstraint->setConstant(collectionHeightConstant(showingFilter(current)));

    auto root = view();
    auto frame = root->frame();
    frame.size.height = std::max(0.0, height);
    auto weak = platform::weakSelf<FootprintDetailViewController>(this);
    ui::View::animate(
        duration, 0, animationOption,
        [root, frame] {
            // The constraints above have changed but are not laid out yet. Laying them out inside
            // the block, together with the new frame, makes the handle, the filter and the list
            // move with the panel instead of jumping.
            root->setFrame(frame);
            root->layoutIfNeeded();
        },
        [weak, needsDataReload](bool) {
            auto self = weak.lock();
            if (!self) return;
            if (needsDataReload) self->collectionView->reloadData();
            // Looks at the appearance of this moment, not the one this animation was started for.
            // If the user has reopened the panel meanwhile, cleaning up for the old target would
            // hide a list that is in use.
            switch (self->currentAppearance()) {
            case FootprintDetailAppearance::header:
                // The list is hidden once the movement is over, so its rows stay visible while the
                // panel closes. Only then does the filter return to its closed height and its
                // parked place.
                self->collectionView->setHidden(true);
                if (self->filterHeaderHeightConstraint_)
                    self->filterHeaderHeightConstraint_->setConstant(filterHeaderVizHeight);
                if (self->filterHeaderTopConstraint_)
                    self->filterHeaderTopConstraint_->setConstant(-filterHeaderVizHeight);
                break;
            case FootprintDetailAppearance::headerList:
                if (self->filterHeaderHeightConstraint_)
                    self->filterHeaderHeightConstraint_->setConstant(filterHeaderListHeight);
                if (self->filterHeaderTopConstraint_)
                    self->filterHeaderTopConstraint_->setConstant(-filterHeaderListHeight);
                break;
            case FootprintDetailAppearance::headerFilter: self->collectionView->setHidden(true); break;
            case FootprintDetailAppearance::headerFilterList: break;
            }
        });
}

// MARK: Gestures

void FootprintDetailViewController::dragInfoView(ui::PanGestureRecognizer& recognizer) {
    auto root = view();
    const auto translation = recognizer.translationIn(root.get());
    const auto velocity = recognizer.velocityIn(root.get());
    const double handle = handleHeight();
    switch (recognizer.state()) {
    case ui::GestureRecognizer::State::began: {
        if (!draggableTopConstraint_) return;
        // Translations count from the start of the gesture, so the handle's top at that moment is
        // the base for every later step.
        draggableTouchPoint_ = draggableTopConstraint_->constant();
        collectionView->setHidden(false);
        // From a closed panel the hidden parts are put in order before the first movement: the
        // list gets the height it has beside the filter, and the filter goes directly above it, so
        // both slide in as one piece.
        if (!showingList(currentAppearance())) {
            if (filterHeaderHeightConstraint_) filterHeaderHeightConstraint_->setConstant(filterHeaderListHeight);
            collectionViewHeightConstraint->setConstant(collectionHeightConstant(true));
            if (filterHeaderTopConstraint_)
                filterHeaderTopConstraint_->setConstant(-collectionViewHeightConstraint->constant() -
                                                        filterHeaderListHeight);
        }
        break;
    }
    case ui::GestureRecognizer::State::changed: {
        const double minimum = minimumDraggableConstant();
        const double maximum = offsetFull_ - handle;
        // With limits of 100 and 570, a drag that starts at 100 and moves 250 down puts the handle
        // at 350; the chevron level is then 250 / 470, about 0.53. The upper limit is applied
        // last, so it wins if the range is empty.
        double y = draggableTouchPoint_ + translation.y;
        if (y <= minimum) y = minimum;
        if (maximum <= y) y = maximum;
        if (draggableTopConstraint_) draggableTopConstraint_->setConstant(y);
        // Before the offsets are set the range can be empty: the chevron then stays closed.
        const double range = maximum - minimum;
        draggableView->animatedLineView()->setLevel(range > 0 ? (y - minimum) / range : 0);
        auto frame = root->frame();
        // The panel ends where the handle ends, at 380 for a handle top of 350 and a height of 30,
        // and does not grow past the full offset.
        frame.size.height = std::max(0.0, std::min(y + handle, offsetFull_));
        root->setFrame(frame);
        if (filterHeaderTopConstraint_) {
            const double titleHeight = titleHeaderHeightConstraint_ ? titleHeaderHeightConstraint_->constant() : 0;
            // Keeps the filter's lower edge on the list's upper edge. The list's top lies at y
            // less its height; the filter's own height comes off that, and the title's too, as the
            // constant counts from the title's bottom. Were the list 420, the filter 50 and the
            // title 100, y = 350 would give -220, and y = 570 would give 0, directly under the
            // title.
            filterHeaderTopConstraint_->setConstant(-collectionViewHeightConstraint->constant() + y -
                                                    filterHeaderListHeight - titleHeight);
        }
        break;
    }
    case ui::GestureRecognizer::State::ended: {
        ui::AnimationOptions easeOut;
        easeOut.curve = ui::AnimationOptions::Curve::easeOut;
        // The direction at release decides, not the distance covered: downward movement or a
        // finger at rest opens the list with its filter, upward movement closes the panel. The
        // call is forced, so a drag that changes nothing still snaps back, and there is no reload,
        // as the rows are the same.
        setAppearance(velocity.y >= 0 ? FootprintDetailAppearance::headerFilterList : FootprintDetailAppearance::header,
                      0.1, easeOut, true, false);
        break;
    }
    default: break;
    }
}

void FootprintDetailViewController::tapInfoView() { setAppearance(toggledList(currentAppearance())); }

void FootprintDetailViewController::tapButton() { setAppearance(toggledFilter(currentAppearance())); }

void FootprintDetailViewController::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    // The check is needed because toggledFilter works in both directions: without it, scrolling a
    // list with no filter showing would bring the filter up.
    if (showingFilter(currentAppearance())) setAppearance(toggledFilter(currentAppearance()));
}

void FootprintDetailViewController::didSelect(const FilterSelection& filter) {
    if (auto listener = delegate.lock()) listener->didSelect(filter);
}

void FootprintDetailViewController::didSelectWithAccount(const FilterSelection& filter,
                                                         const viz::VizUserAccount& account) {
    // The flag passed on is false under the all filter and true under the others.
    if (auto listener = delegate.lock()) listener->didFavorite(account, !filter.type().isAll());
}

// MARK: Content

std::shared_ptr<const FootprintDetailViewController::ListContent> FootprintDetailViewController::content() const {
    // The lock covers just the copy of the pointer. A published ListContent is replaced and not
    // edited, so the caller can go on reading its copy without the lock. Take it once per
    // operation: a second call may return a newer list whose rows do not match the first.
    std::lock_guard lock(contentMutex_);
    return content_;
}

int FootprintDetailViewController::count(const ListContent& content, int section) {
    // A section that does not exist counts as empty, so callers can ask without checking first.
    if (section < 0 || section >= static_cast<int>(content.groupedData.size())) return 0;
    return static_cast<int>(content.groupedData[static_cast<std::size_t>(section)].size());
}

int FootprintDetailViewController::dataIndex(const ListContent& content, const ui::IndexPath& indexPath) {
    // Counts through the sections to the position in the flat list. With sections of 3, 2 and 4
    // rows, section 2 row 1 gives 3 + 2 + 1 = 6. This holds as long as the groups, joined in
    // order, are the flat list. The row itself is not checked, so callers test the result against
    // the list's size.
    int index = indexPath.row;
    for (int section = 0; section < indexPath.section; ++section) index += count(content, section);
    return index;
}

std::optional<ui::IndexPath> FootprintDetailViewController::listIndex(const ListContent& content,
                                                                      const viz::IndexPath& dataIndex) {
    if (!content.flatData || content.flatData->empty()) return std::nullopt;
    const std::int64_t row = dataIndex.row;
    int passed = 0;
    for (int section = 0; section < static_cast<int>(content.groupedData.size()); ++section) {
        const int size = count(content, section);
        // The reverse of dataIndex. With sections of 3, 2 and 4 rows, position 4 passes the first
        // section and lands in the second, as 3 + 2 > 4, at row 1. The strict comparison skips
        // empty sections, and a position past the end finds no row.
        if (passed + size > row) {
            // A negative position would satisfy the test above at once; it has no row either.
            if (row < passed) return std::nullopt;
            return ui::IndexPath{section, static_cast<int>(row - passed)};
        }
        passed += size;
    }
    return std::nullopt;
}

std::optional<viz::VizUserAccount> FootprintDetailViewController::firstAccount() const {
    auto current = content();
    if (!current->flatData || current->flatData->empty()) return std::nullopt;
    return current->flatData->front();
}

void FootprintDetailViewController::update(const VizState& state, const std::vector<viz::VizUserAccount>& data) {
    std::vector<ui::IndexPath> candidates;
    bool filterChanged = false;
    std::shared_ptr<const ListContent> next;
    {
        std::lock_guard lock(contentMutex_);
        const auto& old = *content_;
        // Single rows are redrawn only over the same accounts: otherwise the rows around them are stale too.
        if (showingList(currentAppearance()) && old.state.hasSameFilterDifferentAccount(state) &&
            old.state.hasSelectedAccount() && state.hasSelectedAccount() && sameRows(old.flatData, data)) {
            // The row that loses the selection and the row that gains it. Both are looked up in
            // the old content, which is enough because the accounts were found to be the same; if
            // either has no row, neither is kept and the list reloads in full.
            auto before = listIndex(old, *old.state.selectedAccount());
            auto after = listIndex(old, *state.selectedAccount());
            if (before && after) candidates = {*before, *after};
        }
        // `old` refers into the current content, so whatever needs it must come before content_ is
        // replaced, which can free that content.
        filterChanged = state.hasDifferentFilter(old.state);
        auto updated = std::make_shared<ListContent>();
        updated->state = state;
        updated->flatData = data;
        // The groups are made from the same data and published together with it, so a reader
        // cannot meet the groups of one list beside the accounts of another.
        updated->groupedData = groupFunction(state.filterSelection().sort())(data);
        content_ = updated;
        next = std::move(updated);
    }
    auto weak = platform::weakSelf<FootprintDetailViewController>(this);
    // The block runs after the lock is released. It carries its own content along, since content_
    // may have been replaced again by the time it runs.
    platform::DispatchQueue::main().async([weak, filterChanged, candidates = std::move(candidates), next] {
        if (auto self = weak.lock()) self->updateView(filterChanged, candidates, next);
    });
}

void FootprintDetailViewController::updateView(bool filterChanged, const std::vector<ui::IndexPath>& candidates,
                                               const std::shared_ptr<const ListContent>& next) {
    loadViewIfNeeded();
    const auto visible = collectionView->indexPathsForVisibleItems();
    std::vector<ui::IndexPath> reload;
    // Rows off the screen are left out, as they are filled when they scroll into view. If neither
    // candidate is visible, the full reload below runs.
    for (const auto& path : candidates)
        if (std::find(visible.begin(), visible.end(), path) != visible.end()) reload.push_back(path);
    // The newest content, which can be later than `next`. The title, the filter and the selection
    // rule follow it.
    const auto current = content();
    if (filterChanged) {
        // A filter change that leaves no selection closes the panel. Any other change goes back to
        // the top, because the old scroll position means nothing in a new list.
        if (current->state.isNone()) setAppearance(FootprintDetailAppearance::header);
        else if (!visible.empty()) collectionView->setContentOffset({0, 0}, false);
    }
    updateTitle(titleForState());
    // Rows can be chosen only while the sphere has a selection.
    collectionView->allowsSelection = !current->state.isNone();
    filterHeader->updateSelection(current->state.filterSelection());
    if (!reload.empty()) collectionView->reloadItems(reload);
    else collectionView->reloadData();
    // Comes after the reload, so the row's place is asked for among the new rows. With the list
    // open under an unchanged filter it does not scroll: the list must not jump when the user
    // picks a row in it.
    if (next->state.hasSelectedAccount() && (!showingList(currentAppearance()) || filterChanged))
        if (auto path = listIndex(*next, *next->state.selectedAccount())) scrollTo(*path, false);
}

void FootprintDetailViewController::updateTitle(std::optional<std::string> title) {
    titleHeader->setTitle(std::move(title));
}

std::string FootprintDetailViewController::titleForState() const {
    const auto current = content();
    if (current->state.isNone()) return localizedString("QK_Footprint_Title", "");
    return FootprintDetailDescriptionModel::description(current->state.filterSelection().type(),
                                                        static_cast<long long>(current->state.count()));
}

void FootprintDetailViewController::scrollTo(const ui::IndexPath& indexPath, bool animated) {
    auto attributes = collectionView->layoutAttributesForItemAt(indexPath);
    if (!attributes) return;
    // Section headers stay pinned at the top and would cover a row scrolled right up to the edge,
    // so a header's height is left free above it. A row at 500 with no inset and a header of 40
    // would give an offset of 460.
    const double y = attributes->frame.origin.y - collectionView->contentInset().top - sectionHeaderHeight;
    collectionView->setContentOffset({0, y}, animated);
}

// MARK: List data source and layout

int FootprintDetailViewController::numberOfSections(ui::CollectionView&) {
    const auto current = content();
    // Without a selection or data there is still one section, which holds the placeholder row.
    if (current->state.isNone() || !current->flatData) return 1;
    return static_cast<int>(current->groupedData.size());
}

int FootprintDetailViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, int section) {
    const auto current = content();
    // An empty list has one row, which the cell method fills with the text for an empty list.
    if (current->state.isNone() || !current->flatData || current->state.count() == 0) return 1;
    return count(*current, section);
}

std::shared_ptr<ui::CollectionViewCell> FootprintDetailViewController::collectionViewCellForItemAt(
    ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto current = content();
    if (current->state.isNone() || !current->flatData || current->flatData->empty())
        return emptyCell(*current, indexPath);
    const auto& selectedPath = current->state.selectedAccount();
    // listIndex gives no value for a selection outside the list, and no value equals no path, so
    // no row is then marked.
    const bool selected = selectedPath && listIndex(*current, *selectedPath) == indexPath;
    const int index = dataIndex(*current, indexPath);
    // The list view may still ask by counts it read before the content was replaced; a path beyond
    // the new list gets the placeholder instead of reading out of range.
    if (index < 0 || index >= static_cast<int>(current->flatData->size())) return emptyCell(*current, indexPath);
    const auto& account = (*current->flatData)[static_cast<std::size_t>(index)];
    // The last row of each section except the final one: with sections of 3, 2 and 4 rows that is
    // row 2 of the first and row 1 of the second.
    const bool lastOfSection = indexPath.row == count(*current, indexPath.section) - 1 &&
                               indexPath.section < static_cast<int>(current->groupedData.size()) - 1;
    auto cell = collectionView->dequeueReusableCell(GroupAccountTitleCell::identifier, indexPath);
    auto row = std::dynamic_pointer_cast<GroupAccountTitleCell>(cell);
    if (!row) return cell;
    row->setData({account, current->state.filterSelection(), selected});
    if (lastOfSection) row->setLastSectionCell(true);
    row->delegate = platform::weakSelf<FootprintDetailViewController>(this);
    return row;
}

std::shared_ptr<ui::CollectionViewCell> FootprintDetailViewController::emptyCell(const ListContent& current,
                                                                                 const ui::IndexPath& indexPath) {
    auto cell = collectionView->dequeueReusableCell(GroupTextCell::identifier, indexPath);
    auto textCell = std::dynamic_pointer_cast<GroupTextCell>(cell);
    if (!textCell) return cell;
    std::string text;
    // The new, breached and watchlist filters have their own texts; all, category and personal
    // data share the default.
    switch (current.state.filterSelection().type().kind()) {
    case FilterType::Kind::new_: text = localizedString("QK_FootprintDetailScreen_EmptyList_New", "No New"); break;
    case FilterType::Kind::breached:
        text = localizedString("QK_FootprintDetailScreen_EmptyList_Breaches", "No Breaches");
        break;
    case FilterType::Kind::favorite:
        text = localizedString("QK_FootprintDetailScreen_EmptyList_Favorites", "No Favs");
        break;
    default: text = localizedString("QK_FootprintDetailScreen_EmptyList", "Currently No account in list"); break;
    }
    textCell->titleLabel->setText(text);
    return textCell;
}

std::shared_ptr<ui::CollectionReusableView>
FootprintDetailViewController::collectionViewViewForSupplementaryElementOfKind(ui::CollectionView&,
                                                                               const std::string& kind,
                                                                               const ui::IndexPath& indexPath) {
    auto view = collectionView->dequeueReusableSupplementaryView(kind, GroupTextView::identifier, indexPath);
    auto header = std::dynamic_pointer_cast<GroupTextView>(view);
    if (!header) return view;
    const auto current = content();
    if (current->flatData && !current->flatData->empty()) {
        // The section's first account stands for the whole section: the title is derived from it,
        // the sort order and the section's row count.
        const int index = dataIndex(*current, {indexPath.section, 0});
        if (index >= 0 && index < static_cast<int>(current->flatData->size())) {
            header->setText(sectionTitle(current->state.filterSelection().sort(),
                                         (*current->flatData)[static_cast<std::size_t>(index)],
                                         count(*current, indexPath.section)));
            // The header stays pinned while rows pass beneath it, so it needs a solid background
            // to keep its text readable.
            header->setBackgroundColor(panelColor());
        }
    }
    return header;
}

ui::Size FootprintDetailViewController::collectionViewSizeForItemAt(ui::CollectionView& view, const ui::IndexPath&) {
    // Without a selection the placeholder row still exists but takes no room.
    if (content()->state.isNone()) return {0, 0};
    return {view.bounds().size.width, itemHeight};
}

ui::EdgeInsets FootprintDetailViewController::collectionViewInsetForSectionAt(ui::CollectionView&, int) { return {}; }

double FootprintDetailViewController::collectionViewMinimumLineSpacingForSectionAt(ui::CollectionView&, int) {
    return 0;
}

double FootprintDetailViewController::collectionViewMinimumInteritemSpacingForSectionAt(ui::CollectionView&, int) {
    return 0;
}

ui::Size FootprintDetailViewController::collectionViewReferenceSizeForHeaderInSection(ui::CollectionView& view, int) {
    const auto current = content();
    // The placeholder row gets no header above it, as there is no account to name a section after.
    if (current->state.isNone() || !current->flatData || current->flatData->empty()) return {0, 0};
    return {view.bounds().size.width, sectionHeaderHeight};
}

void FootprintDetailViewController::collectionViewDidSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto current = content();
    if (current->state.isNone()) return;
    const int index = dataIndex(*current, indexPath);
    // Also catches a tap on the placeholder row of an empty list, which stands for no account.
    if (!current->flatData || index < 0 || index >= static_cast<int>(current->flatData->size())) return;
    const auto account = (*current->flatData)[static_cast<std::size_t>(index)];
    // An account without a name is not tracked, but the listener below still hears of the choice.
    if (const auto& name = account.name()) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData, siteCatalystPageName,
            {{"prop12", siteCatalystPageName},
             {"prop13", "View " + *name + " Details"},
             {"eVar41", "Kestrova|HomeAccountDetails|" + *name}});
    }
    if (auto listener = delegate.lock()) listener->didSelectAccount(*this, account, true);
}
