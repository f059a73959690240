#pragma once
// A view that shows a movable window onto larger content: the content offset
// is the bounds' origin, the content size and insets limit it. The user drags
// it (with rubber-banding past the edges when it bounces), lets go into a
// deceleration or a page snap, and code scrolls it directly or animated. All
// motion runs on the run loop, so virtual time in tests completes it. Not a
// layout container: subclasses (tables, collections) place their content.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {

class PanGestureRecognizer;
class RefreshControl;
class ScrollView;

enum class ScrollIndicatorStyle { defaultStyle, black, white };

// What a scroll view tells its delegate, each with the platform's default of doing nothing.
class PLATFORM_UI_API ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // Every change of the content offset, by the user or by code.
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `velocity` in points per second; the delegate may move where the deceleration ends.
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    // After an animated scroll started by code.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

class PLATFORM_UI_API ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(const Rect& frame = {});
    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    // Whether the content also keeps clear of the bars and screen edges that
    // overlap the scroll view (its safe area insets): `scrollableAxes` on the
    // axes the content scrolls along, `always` on every edge, `never` not at
    // all. `automatic` keeps content that scrolls vertically clear of the
    // tab bar and the home indicator below it; at the top it leaves the
    // content where the screen puts it, as this app's screens lay their
    // content out under their clear bars themselves.
    enum class ContentInsetAdjustmentBehavior { automatic, scrollableAxes, never, always };
    ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return adjustment_; }
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior);
    // The content inset with the safe area's share added: what limits the offset.
    EdgeInsets adjustedContentInset() const;
    Point contentOffset() const { return bounds().origin; }
    // Stops any motion first; animated moves over a short ease and ends with did-end-scrolling-animation.
    void setContentOffset(Point offset, bool animated = false);
    // The offsets the content can rest at.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls the least distance that shows `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);
    // A scroll by the user without a finger (the desktop's wheel or arrow keys): the content moves by `delta`
    // points, or a whole page in delta's direction when paging; an axis it cannot scroll is ignored. Steps
    // that come quickly add up. It glides there and ends with
    // did-end-decelerating, as a flick does. False when it cannot move that way.
    bool scrollByUser(Point delta);

    bool isScrollEnabled = true;
    bool isPagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    // The bars at the right and bottom edges that show where the visible part
    // lies: they appear while the content scrolls and fade out after it stops.
    bool showsVerticalScrollIndicator = true;
    bool showsHorizontalScrollIndicator = true;
    ScrollIndicatorStyle indicatorStyle = ScrollIndicatorStyle::defaultStyle;
    // Shows the indicators of the scrollable axes for a moment.
    void flashScrollIndicators();
    // The indicator bars while they are on screen, null otherwise.
    std::shared_ptr<View> verticalScrollIndicator() const { return indicators_[1]; }
    std::shared_ptr<View> horizontalScrollIndicator() const { return indicators_[0]; }
    // How long indicators stay after scrolling stops, and how long they take to fade.
    static constexpr double indicatorLingerDuration = 0.5;
    static constexpr double indicatorFadeDuration = 0.25;

    // Pull-to-refresh above the content's top; replacing it removes the previous one.
    const std::shared_ptr<RefreshControl>& refreshControl() const { return refreshControl_; }
    void setRefreshControl(const std::shared_ptr<RefreshControl>& control);
    // Speed kept per millisecond while decelerating.
    double decelerationRate = normalDecelerationRate;
    static constexpr double normalDecelerationRate = 0.998;
    static constexpr double fastDecelerationRate = 0.99;

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    std::weak_ptr<ScrollViewDelegate> delegate;
    // Told after every change of the content offset and of the adjusted inset,
    // after the delegate: for what follows the content without being its
    // delegate (the navigation bar's background). The token removes it.
    std::uint64_t addOffsetObserver(std::function<void()> observer);
    void removeOffsetObserver(std::uint64_t token);

    void layoutSubviews() override;
    std::string className() const override { return "ScrollView"; }

    // How long code-started animated scrolls and snaps back take.
    static constexpr double scrollAnimationDuration = 0.3;
    // Below this speed (points per second) a deceleration stops.
    static constexpr double minimumSpeed = 5;

protected:
    // The content moved; subclasses with lazily placed content lay out again.
    virtual void contentOffsetDidChange() {}
    // Attaches the drag recogniser; every `create` calls it once the object is shared.
    void setup();
    // Keeps the indicators above content added later.
    void didAddSubview(View& view) override;

private:
    void handlePan();
    void applyOffset(Point offset);
    Point clamped(Point offset) const;
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    // Runs a motion from the current offset to `target`, shaped by `curve` (0 to 1 over `duration`).
    enum class Motion { none, animation, deceleration };
    void startMotion(Point target, double duration, Motion kind, double (*curve)(double, double));
    void tick(std::uint64_t generation);
    void finishMotion();
    void stopMotion();
    bool isScrolling() const { return dragging_ || motion_ != Motion::none; }
    void showIndicators();
    void placeIndicators();
    void scheduleIndicatorFade();

    // The safe area's share of the adjusted inset, kept so that content
    // resting at the top stays there when a bar comes or goes.
    EdgeInsets safeAreaShare() const;
    void followAdjustment();

    Size contentSize_;
    EdgeInsets contentInset_;
    ContentInsetAdjustmentBehavior adjustment_ = ContentInsetAdjustmentBehavior::automatic;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> offsetObservers_;
    std::uint64_t nextObserver_ = 0;
    void notifyOffsetObservers();
    EdgeInsets lastAdjusted_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    Point dragStart_;
    Motion motion_ = Motion::none;
    Point motionFrom_;
    Point motionTo_;
    double motionStart_ = 0;
    double motionDuration_ = 0;
    double motionShape_ = 0;
    double (*curve_)(double, double) = nullptr;
    std::uint64_t generation_ = 0;
    // Horizontal, vertical.
    std::shared_ptr<View> indicators_[2];
    std::uint64_t indicatorGeneration_ = 0;
    std::shared_ptr<RefreshControl> refreshControl_;
};

}  // namespace ui
