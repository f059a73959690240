#pragma once
// The data category page's two scrolling views, the page's outer scroll view and the table inside it, and the
// one helper that decides which of the two a drag moves. For a page registered with the helper, a finger moving
// up scrolls the outer view until its sticky point and then the table; a finger moving down brings the table back
// to its top before the outer view follows. With no page registered, the outer view takes every drag: the page
// sizes its table to all of its rows and scrolls everything in the outer view. Main thread only.

#include <memory>

#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Lists/TableView.h"

class ViewDataCategoryDetailsViewController;

enum class ViewDataCategoryScrollState {
    scrollUpOuterStickyInternalSticky,
    scrollUpOuterStickyInternalNonSticky,
    scrollUpOuterNonStickyInternalSticky,
    scrollUpOuterNonStickyInternalNonSticky,
    scrollDownOuterStickyInternalSticky,
    scrollDownOuterStickyInternalNonSticky,
    scrollDownOuterNonStickyInternalSticky,
    scrollDownOuterNonStickyInternalNonSticky,
    scrollUnknown,
};

class ViewDataCategoryScrollHelper final {
public:
    static ViewDataCategoryScrollHelper& shared();

    // The page whose views share the drags; none unless someone registers one.
    std::weak_ptr<ViewDataCategoryDetailsViewController> viewDataCategoryDetailsViewController;

    // Reads the drag's direction in `scrollView` and where the registered page's two views stand; with no page
    // registered the last values stay.
    void setUpStateVariables(const ui::PanGestureRecognizer& recognizer, const ui::ScrollView& scrollView);
    ViewDataCategoryScrollState getViewDataCategoryScrollState() const;

    // Which of the two views may begin a drag in `state`: exactly one of them.
    static bool outerViewBegins(ViewDataCategoryScrollState state);

private:
    ViewDataCategoryScrollHelper() = default;
    bool isScrollingUp_ = true;
    bool outerScrollIsSticky_ = false;
    bool innerScrollIsSticky_ = false;
};

class ViewDataCategoryCustomScrollView final : public ui::ScrollView {
public:
    static std::shared_ptr<ViewDataCategoryCustomScrollView> create(const ui::Rect& frame = {});
    using ui::ScrollView::ScrollView;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    std::string className() const override { return "ViewDataCategoryCustomScrollView"; }
};

class ViewDataCategoryCustomTableView final : public ui::TableView {
public:
    static std::shared_ptr<ViewDataCategoryCustomTableView> create(const ui::Rect& frame = {});
    using ui::TableView::TableView;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    std::string className() const override { return "ViewDataCategoryCustomTableView"; }
};
