/*
 * Decides, as a drag is about to begin, whether the page's outer scroll view or the table inside
 * it takes that drag. Both views ask one shared helper, which turns the drag's direction and the
 * two scroll offsets into three flags, the flags into a state and the state into a winner; the
 * outer view uses that answer and the table its opposite. The flags outlive a call, so they are
 * refreshed before each reading of the state. The table also turns taps into row selection.
 */
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryScrolling.h"

#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsViewController.h"
#include "Platform/Core/Object.h"

ViewDataCategoryScrollHelper& ViewDataCategoryScrollHelper::shared() {
    static ViewDataCategoryScrollHelper helper;
    return helper;
}

void ViewDataCategoryScrollHelper::setUpStateVariables(const ui::PanGestureRecognizer& recognizer,
                                                       const ui::ScrollView& scrollView) {
    auto page = viewDataCategoryDetailsViewController.lock();
    // The initial flags, up with neither view sticky, let the outer view win until a page is
    // registered.
    if (!page) return;
    // Positive y is a finger moving down, so a purely sideways drag, with zero vertical velocity,
    // counts as up.
    isScrollingUp_ = !(recognizer.velocityIn(&scrollView).y > 0);
    // A registered page whose view has not loaded has its outer view at its top.
    auto outer = page->outerScrollView;
    // With a sticky point of 300, an outer offset of 120 is not sticky, while 300 or more is.
    outerScrollIsSticky_ = (outer ? outer->contentOffset().y : 0) >= page->scrollableContentHeight;
    auto inner = page->viewDataCategoryTableView;
    // A negative offset, as when the table is pulled past its top, still counts as being at the
    // top.
    innerScrollIsSticky_ = (inner ? inner->contentOffset().y : 0) <= 0;
}

ViewDataCategoryScrollState ViewDataCategoryScrollHelper::getViewDataCategoryScrollState() const {
    using State = ViewDataCategoryScrollState;
    if (isScrollingUp_) {
        if (outerScrollIsSticky_ && innerScrollIsSticky_) return State::scrollUpOuterStickyInternalSticky;
        if (outerScrollIsSticky_ && !innerScrollIsSticky_) return State::scrollUpOuterStickyInternalNonSticky;
        if (!outerScrollIsSticky_ && innerScrollIsSticky_) return State::scrollUpOuterNonStickyInternalSticky;
        if (!outerScrollIsSticky_ && !innerScrollIsSticky_) return State::scrollUpOuterNonStickyInternalNonSticky;
    } else {
        if (outerScrollIsSticky_ && innerScrollIsSticky_) return State::scrollDownOuterStickyInternalSticky;
        if (outerScrollIsSticky_ && !innerScrollIsSticky_) return State::scrollDownOuterStickyInternalNonSticky;
        if (!outerScrollIsSticky_ && innerScrollIsSticky_) return State::scrollDownOuterNonStickyInternalSticky;
        if (!outerScrollIsSticky_ && !innerScrollIsSticky_) return State::scrollDownOuterNonStickyInternalNonSticky;
    }
    return State::scrollUnknown;
}

bool ViewDataCategoryScrollHelper::outerViewBegins(ViewDataCategoryScrollState state) {
    // With the outer view at its sticky point, an upward drag goes to the table whatever its
    // offset. A downward drag goes to the table while its offset is, say, 40, and to the outer
    // view once it is 0.
    switch (state) {
    case ViewDataCategoryScrollState::scrollUpOuterStickyInternalSticky:
    case ViewDataCategoryScrollState::scrollUpOuterStickyInternalNonSticky:
    case ViewDataCategoryScrollState::scrollDownOuterStickyInternalNonSticky: return false;
    default: return true;
    }
}

namespace {
// The helper's answer for `view` when the recogniser is a drag; any other gesture may begin.
bool dragMayBegin(ui::GestureRecognizer& recognizer, const ui::ScrollView& view, bool isOuter) {
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan) return true;
    auto& helper = ViewDataCategoryScrollHelper::shared();
    helper.setUpStateVariables(*pan, view);
    bool outerBegins = ViewDataCategoryScrollHelper::outerViewBegins(helper.getViewDataCategoryScrollState());
    return isOuter ? outerBegins : !outerBegins;
}
}  // namespace

std::shared_ptr<ViewDataCategoryCustomScrollView> ViewDataCategoryCustomScrollView::create(const ui::Rect& frame) {
    auto view = std::make_shared<ViewDataCategoryCustomScrollView>(frame);
    view->setup();
    return view;
}

bool ViewDataCategoryCustomScrollView::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    return dragMayBegin(recognizer, *this, true);
}

std::shared_ptr<ViewDataCategoryCustomTableView> ViewDataCategoryCustomTableView::create(const ui::Rect& frame) {
    auto table = std::make_shared<ViewDataCategoryCustomTableView>(frame);
    table->setup();
    // A tapped row is selected and reported, one row at a time, as in any table.
    auto tap = ui::TapGestureRecognizer::create([weak = platform::weakSelf(table.get())](ui::GestureRecognizer& r) {
        auto self = weak.lock();
        auto path = self && self->allowsSelection ? self->indexPathForRowAt(r.locationIn(self.get())) : std::nullopt;
        if (!path) return;
        self->selectRow(path, false);
        if (auto delegate = self->tableDelegate()) delegate->tableViewDidSelectRowAt(*self, *path);
    });
    tap->cancelsTouchesInView = false;
    table->addGestureRecognizer(tap);
    return table;
}

bool ViewDataCategoryCustomTableView::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    return dragMayBegin(recognizer, *this, false);
}
