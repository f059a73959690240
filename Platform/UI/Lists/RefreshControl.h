#pragma once
// Pull-to-refresh for a scroll view or table: a spinner above the content's
// top. Pulling the content down past `triggerDistance` starts refreshing and
// fires value-changed once; on release the content rests below the spinner
// (the scroll view's top inset grows by `height`) until `endRefreshing`. Only
// the user's pull fires the event: `beginRefreshing` by code does not.

#include <memory>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/Control.h"

namespace ui {

class ActivityIndicator;
class ScrollView;

class PLATFORM_UI_API RefreshControl final : public Control {
public:
    static std::shared_ptr<RefreshControl> create();
    RefreshControl();

    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    // Stops the spinner and gives the space back, scrolling the content up into it.
    void endRefreshing();

    std::string className() const override { return "RefreshControl"; }
    void layoutSubviews() override;

    static constexpr double height = 60;
    // How far past its resting top the content must be pulled.
    static constexpr double triggerDistance = 80;

private:
    friend class ScrollView;
    void setup();
    void attach(ScrollView& scrollView);
    void detach();
    // The scroll view's offset changed: follow the pull, start refreshing past the trigger.
    void scrollViewDidScroll(ScrollView& scrollView);
    // Before the content settles after a drag: keep the spinner in view while refreshing.
    void scrollViewWillEndDragging(ScrollView& scrollView);
    void setRefreshing(bool refreshing);
    // The top inset the scroll view had before refreshing added to it.
    double baseInsetTop(const ScrollView& scrollView) const;

    std::weak_ptr<ScrollView> scrollView_;
    std::shared_ptr<ActivityIndicator> spinner_;
    bool refreshing_ = false;
    // One pull starts one refresh: the next needs the finger lifted first.
    bool triggeredThisDrag_ = false;
    // The inset this control added to its scroll view while refreshing.
    double addedInset_ = 0;
};

}  // namespace ui
