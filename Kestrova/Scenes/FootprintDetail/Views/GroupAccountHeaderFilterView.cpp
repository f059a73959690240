/*
 * Shows two rows of chips, one for the sort and one for the filter, and keeps the current pair of
 * choices. Each chip carries a tag that didPressButton turns back into a filter or a sort; the
 * press replaces that half of the selection, repaints the old and new chips, records the choice
 * for analytics and passes the whole selection to the delegate. updateSelection takes a selection
 * from outside and repaints the chips without recording or reporting it. The tags must be set by
 * xibSetup before either path can find a chip.
 */
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountHeaderFilterView.h"

#include "KestrovaViz/Extensions/FontExtensions.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Layout/StackView.h"

namespace {
using PageReference = SiteCatalystTaggingHelper::PageReference;

// sortForTag searches this list, so a sort that is missing here cannot be recognised from its
// chip's tag.
constexpr SortType sortOrder[] = {SortType::az, SortType::category, SortType::brandCreation, SortType::privacyPolicy};

// The filters that filterForTag can find. Other kinds of filter have no chip, and the helpers
// below give them an empty text or a tag no chip uses.
std::vector<FilterType> filterOrder() {
    return {FilterType::breached(), FilterType::new_(), FilterType::favorite(), FilterType::all()};
}

std::string headerTitle(SortType sort) {
    switch (sort) {
    case SortType::az: return localizedString("QK_FootprintDetailScreen_Header_Sort_az", "A to Z");
    case SortType::category: return localizedString("QK_FootprintDetailScreen_Header_Sort_category", "Category");
    case SortType::brandCreation:
        return localizedString("QK_FootprintDetailScreen_Header_Sort_brandcreation", "Date scanned");
    case SortType::privacyPolicy:
        return localizedString("QK_FootprintDetailScreen_Header_Sort_privacypolicy", "Privacy info");
    }
    return "";
}

std::string headerTitle(const FilterType& filter) {
    switch (filter.kind()) {
    case FilterType::Kind::breached:
        return localizedString("QK_FootprintDetailScreen_Header_Filter_breached", "Breaches");
    case FilterType::Kind::new_: return localizedString("QK_FootprintDetailScreen_Header_Filter_new", "New accounts");
    case FilterType::Kind::favorite:
        return localizedString("QK_FootprintDetailScreen_Header_Filter_favorites", "Favorites");
    case FilterType::Kind::all: return localizedString("QK_FootprintDetailScreen_Header_Filter_all", "All accounts");
    default: return "";
    }
}

std::string pageReferenceText(SortType sort) {
    switch (sort) {
    case SortType::az: return toString(PageReference::sortAtoZ);
    case SortType::category: return toString(PageReference::category);
    case SortType::brandCreation: return toString(PageReference::dateDiscovered);
    case SortType::privacyPolicy: return toString(PageReference::privacyPolicy);
    }
    return "";
}

// The returned text serves both as the tracked action's name and as one of its context values.
std::string pageReferenceText(const FilterType& filter) {
    switch (filter.kind()) {
    case FilterType::Kind::all: return toString(PageReference::allAccounts);
    case FilterType::Kind::new_: return toString(PageReference::newAccounts);
    case FilterType::Kind::breached: return toString(PageReference::breaches);
    case FilterType::Kind::favorite: return toString(PageReference::favorite);
    default: return "";
    }
}

std::shared_ptr<ui::Label> caption(const std::string& text) {
    auto label = ui::Label::create(text);
    label->setTextColor(ui::Color::whiteColor().withAlphaComponent(0.6));
    return label;
}

// A chip is unfinished here: xibSetup gives it its tag, title, colours and size.
std::shared_ptr<ui::Button> chip(const std::string& identifier) {
    auto button = ui::Button::create(ui::Button::Type::custom);
    button->setAccessibilityIdentifier(identifier);
    button->contentEdgeInsets = {6, 6, 6, 6};
    return button;
}

std::shared_ptr<ui::StackView> row(const std::vector<std::shared_ptr<ui::View>>& buttons) {
    auto stack = ui::StackView::create(buttons);
    stack->setAxis(ui::LayoutAxis::horizontal);
    stack->setSpacing(6);
    stack->setAlignment(ui::StackView::Alignment::center);
    stack->setDistribution(ui::StackView::Distribution::fill);
    return stack;
}
}  // namespace

ui::Color GroupAccountHeaderFilterView::selectedColor() { return ui::Color::rgb(0x6599FE); }

// Sort tags run from 300 to 303 and filter tags from 200 to 203. The ranges must stay apart,
// because one tag alone tells didPressButton which row was pressed and tells mark which chip to
// repaint.
int GroupAccountHeaderFilterView::headerFilterTag(SortType sort) {
    switch (sort) {
    case SortType::az: return 300;
    case SortType::category: return 301;
    case SortType::brandCreation: return 302;
    case SortType::privacyPolicy: return 303;
    }
    return 999;
}

int GroupAccountHeaderFilterView::headerFilterTag(const FilterType& filter) {
    switch (filter.kind()) {
    case FilterType::Kind::breached: return 200;
    case FilterType::Kind::new_: return 201;
    case FilterType::Kind::favorite: return 202;
    case FilterType::Kind::all: return 203;
    // No chip has this tag, so marking a filter without a chip changes no chip.
    default: return 999;
    }
}

// Reverses headerFilterTag by trying each listed sort, which keeps the numbers in one place. Tag
// 302 gives brandCreation; the filter tag 201 matches no sort and gives none.
std::optional<SortType> GroupAccountHeaderFilterView::sortForTag(int filterTag) {
    for (auto sort : sortOrder)
        if (headerFilterTag(sort) == filterTag) return sort;
    return std::nullopt;
}

// The same reverse search for filters: tag 203 gives the all filter, while the sort tag 300 gives
// none.
std::optional<FilterType> GroupAccountHeaderFilterView::filterForTag(int filterTag) {
    for (const auto& filter : filterOrder())
        if (headerFilterTag(filter) == filterTag) return filter;
    return std::nullopt;
}

// xibSetup waits until a shared_ptr owns the view, because the chips' actions are bound to it
// weakly.
std::shared_ptr<GroupAccountHeaderFilterView> GroupAccountHeaderFilterView::create(const ui::Rect& frame) {
    auto view = std::make_shared<GroupAccountHeaderFilterView>(frame);
    view->xibSetup();
    return view;
}

GroupAccountHeaderFilterView::GroupAccountHeaderFilterView(const ui::Rect& frame)
    : ui::View(frame),
      currentSelection_(FilterSelection::any(FilterType::all(), SortType::az)),
      regularFont_(viz::objektivMk2Font(viz::ObjektivMk2Type::regular, 13)),
      siteCatalystPageName_(std::string(APP_HEADER) + "/Home") {}

// Both rows hang from the bottom edge: 114 points high only the filter row shows, 215 high the sort row above it
// too, with the same 30 points above the top caption either way. The four sort chips fit a phone's width side by
// side, so their padding and spacing are tight.
std::shared_ptr<ui::View> GroupAccountHeaderFilterView::loadViewFromNib() {
    auto content = ui::View::create();
    sortView = ui::View::create();
    sortLabel = caption("SORT BY");
    sortAZButton = chip("footprintDetailSortAZ");
    sortcategoryButton = chip("footprintDetailSortCategory");
    sortCreationDateButton = chip("footprintDetailSortDate");
    sortPrivacyPolicyButton = chip("footprintDetailSortPrivacy");
    filterLabel = caption("HIGHLIGHT");
    filterAllButton = chip("footprintDetailFilterAll");
    filterBreachButton = chip("footprintDetailFilterBreaches");
    filterNewButton = chip("footprintDetailFilterNew");
    filterFavoriteButton = chip("footprintDetailFilterFavorites");
    bottomLine = ui::View::create();
    bottomLine->setBackgroundColor(ui::Color::whiteColor().withAlphaComponent(0.2));

    auto sortRow = row({sortAZButton, sortcategoryButton, sortCreationDateButton, sortPrivacyPolicyButton});
    auto filterRow = row({filterAllButton, filterBreachButton, filterNewButton, filterFavoriteButton});
    // The caption and the row both go inside sortView, so showSort can fade them together by
    // changing one view. The list type is spelled out because a label and a stack view share only
    // their base class.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{sortLabel, sortRow}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        sortView->addSubview(view);
    }
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{sortView, filterLabel, filterRow, bottomLine}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        content->addSubview(view);
    }
    // Measured upward, the filter row covers 28 to 60 points above the bottom edge and its caption
    // ends at 72. Inside the 72-point sort view, the 14 above the caption, the 12 below it and the
    // 32-point row leave 14 for the caption; a taller one pushes the row past the view's lower
    // edge.
    ui::LayoutConstraint::activate({
        bottomLine->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        bottomLine->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        bottomLine->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
        bottomLine->heightAnchor().constraintEqualToConstant(0.5),
        filterRow->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        filterRow->trailingAnchor().constraintLessThanOrEqualTo(content->trailingAnchor(), -12),
        filterRow->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -28),
        filterRow->heightAnchor().constraintEqualToConstant(32),
        filterLabel->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 25),
        filterLabel->bottomAnchor().constraintEqualTo(filterRow->topAnchor(), -12),
        sortView->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        sortView->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        sortView->bottomAnchor().constraintEqualTo(filterLabel->topAnchor(), -29),
        sortView->heightAnchor().constraintEqualToConstant(72),
        sortLabel->leadingAnchor().constraintEqualTo(sortView->leadingAnchor(), 25),
        sortLabel->topAnchor().constraintEqualTo(sortView->topAnchor(), 14),
        sortRow->leadingAnchor().constraintEqualTo(sortView->leadingAnchor(), 20),
        sortRow->trailingAnchor().constraintLessThanOrEqualTo(sortView->trailingAnchor(), -12),
        sortRow->topAnchor().constraintEqualTo(sortLabel->bottomAnchor(), 12),
        sortRow->heightAnchor().constraintEqualToConstant(32),
    });
    // The eight chips share one handler, which tells them apart by the sender's tag.
    for (const auto& button : {sortAZButton, sortcategoryButton, sortCreationDateButton, sortPrivacyPolicyButton,
                               filterAllButton, filterBreachButton, filterNewButton, filterFavoriteButton})
        button->addAction(ui::ControlEvent::touchUpInside,
                          platform::bindWeak(this, &GroupAccountHeaderFilterView::didPressButton));
    return content;
}

void GroupAccountHeaderFilterView::xibSetup() {
    contentView = loadViewFromNib();
    // An empty view stands in for missing content so that it can be added below. The chips and
    // captions must still have been made, since the rest of this method uses them unchecked.
    if (!contentView) contentView = ui::View::create();
    addAsCustomViewToView(*contentView, *this);
    const std::pair<std::shared_ptr<ui::Button>, SortType> sorts[] = {
        {sortAZButton, SortType::az},
        {sortcategoryButton, SortType::category},
        {sortCreationDateButton, SortType::brandCreation},
        {sortPrivacyPolicyButton, SortType::privacyPolicy}};
    for (const auto& [button, sort] : sorts) {
        const bool selected = sort == SortType::az;
        // The tag must be in place before a press or mark can reach the chip. sizeToFit comes last
        // because the size depends on the title.
        button->setTag(headerFilterTag(sort));
        button->setAttributedTitle(prepareTitle(headerTitle(sort), selected));
        prepare(*button, selected);
        button->sizeToFit();
    }
    const std::pair<std::shared_ptr<ui::Button>, FilterType> filters[] = {
        {filterAllButton, FilterType::all()},
        {filterBreachButton, FilterType::breached()},
        {filterNewButton, FilterType::new_()},
        {filterFavoriteButton, FilterType::favorite()}};
    for (const auto& [button, filter] : filters) {
        const bool selected = filter.isAll();
        button->setTag(headerFilterTag(filter));
        button->setAttributedTitle(prepareTitle(headerTitle(filter), selected));
        prepare(*button, selected);
        button->sizeToFit();
    }
    sortLabel->setFont(viz::objektivMk2Font(viz::ObjektivMk2Type::bold, 10));
    filterLabel->setFont(viz::objektivMk2Font(viz::ObjektivMk2Type::bold, 10));
}

// Sets border and fill for both states, so a chip can be switched either way without a reset. The
// title stays white in both.
void GroupAccountHeaderFilterView::prepare(ui::Button& button, bool selected) {
    button.layer().cornerRadius = cornerRadius;
    button.layer().borderWidth = 1;
    button.layer().borderColor = selected ? selectedColor() : ui::Color::whiteColor();
    button.setBackgroundColor(selected ? selectedColor() : ui::Color::clearColor());
    button.setNeedsDisplay();
}

// The unnamed flag has no effect: a selected title looks like an unselected one, so a change of
// selection needs prepare alone and no new title.
ui::AttributedString GroupAccountHeaderFilterView::prepareTitle(const std::string& title, bool) const {
    ui::TextAttributes attributes;
    attributes.font = regularFont_;
    attributes.foregroundColor = ui::Color::whiteColor();
    return ui::AttributedString(title, attributes);
}

// Does nothing when the tag finds no view or one that is not a button, which covers the 999 given
// for a filter without a chip.
void GroupAccountHeaderFilterView::mark(int tag, bool selected) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(viewWithTag(tag))) prepare(*button, selected);
}

// Looks up the owner's appearance at the time of the press. A missing delegate counts as the
// visualization, as does an appearance other than headerFilterList.
std::string GroupAccountHeaderFilterView::pageName() {
    auto owner = delegate.lock();
    const bool list = owner && owner->getCurrentAppearance() == FootprintDetailAppearance::headerFilterList;
    return siteCatalystPageName_ + (list ? "/AccountList" : "/Visualization");
}

void GroupAccountHeaderFilterView::didPressButton(ui::View& sender) {
    auto* button = dynamic_cast<ui::Button*>(&sender);
    if (!button) return;
    const std::string page = pageName();
    auto record = [&page](const std::string& reference) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData, reference,
            {{"prop12", page}, {"prop13", reference}});
    };
    if (auto filter = filterForTag(button->tag())) {
        // Pressing the current chip neither clears it nor records or reports anything, so one
        // filter stays chosen.
        if (*filter == currentSelection_.type()) return;
        // The old chip must be unmarked before the selection is replaced, because its tag is
        // worked out from the old value. From the start state of all and az, pressing tag 200
        // clears chip 203, stores breached with az and paints chip 200.
        mark(headerFilterTag(currentSelection_.type()), false);
        currentSelection_ = FilterSelection::any(*filter, currentSelection_.sort());
        prepare(*button, true);
        record(pageReferenceText(*filter));
    } else if (auto sort = sortForTag(button->tag())) {
        if (*sort == currentSelection_.sort()) return;
        mark(headerFilterTag(currentSelection_.sort()), false);
        // The filter half is carried over: with breached and az, tag 301 gives breached and
        // category.
        currentSelection_ = FilterSelection::any(currentSelection_.type(), *sort);
        prepare(*button, true);
        record(pageReferenceText(*sort));
    } else {
        return;
    }
    // The delegate comes last, when the stored selection and the chips already agree; an
    // updateSelection call from it with the same selection then returns at once.
    if (auto owner = delegate.lock()) owner->didSelect(currentSelection_);
}

// Brings the chips in line with a choice made elsewhere. It does not call the delegate, so a
// delegate can use it without setting off another report.
void GroupAccountHeaderFilterView::updateSelection(const FilterSelection& newSelection) {
    if (newSelection == currentSelection_) return;
    // The two halves are compared separately, so a new sort leaves the filter chips untouched. A
    // new filter without a chip leaves that row with none highlighted.
    if (!(newSelection.type() == currentSelection_.type())) {
        mark(headerFilterTag(currentSelection_.type()), false);
        mark(headerFilterTag(newSelection.type()), true);
    }
    if (newSelection.sort() != currentSelection_.sort()) {
        mark(headerFilterTag(currentSelection_.sort()), false);
        mark(headerFilterTag(newSelection.sort()), true);
    }
    // Stored last, since the marks above need the old selection to find the chips to clear.
    currentSelection_ = newSelection;
}

void GroupAccountHeaderFilterView::showSort(bool show, bool animated) {
    // The closure holds the sort view itself and not this object, so it stays valid however long
    // the animation keeps it. Only the opacity changes here; the view's height and place in the
    // layout stay as they were.
    auto view = sortView;
    ui::View::animate(animated ? 0.1 : 0, [view, show] { view->setAlpha(show ? 1 : 0); });
}
