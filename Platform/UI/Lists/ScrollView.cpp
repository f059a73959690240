#include "Platform/UI/Lists/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Time/Date.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Lists/RefreshControl.h"

namespace ui {

namespace {
constexpr double frameInterval = 1.0 / 60;
// A wheel notch or an arrow key moves the content in a short glide rather than a jump, so the eye follows it.
constexpr double wheelGlideDuration = 0.12;

double nowSeconds() { return platform::Date::now().timeIntervalSince1970(); }

double easeInOut(double t, double) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }

// The share of the whole glide covered at `t` (0 to 1) of a speed that decays
// exponentially; `shape` is the decay exponent over the whole duration.
double glide(double t, double shape) { return (1 - std::exp(-shape * t)) / (1 - std::exp(-shape)); }

// Past an edge the content follows the finger less and less, never more than a dimension away.
double rubberBand(double overshoot, double dimension) {
    if (dimension <= 0) return 0;
    double magnitude = (1 - 1 / (std::abs(overshoot) * 0.55 / dimension + 1)) * dimension;
    return overshoot < 0 ? -magnitude : magnitude;
}

// Sees every touch that lands in the scroll view without ever recognising
// anything: a finger put down on gliding content stops it.
class TouchDownRecognizer final : public GestureRecognizer {
public:
    explicit TouchDownRecognizer(std::function<void()> onTouch) : onTouch_(std::move(onTouch)) {
        cancelsTouchesInView = false;
    }
    void touchesBegan(const std::vector<Touch>& touches) override {
        GestureRecognizer::touchesBegan(touches);
        if (onTouch_) onTouch_();
    }

private:
    std::function<void()> onTouch_;
};

std::shared_ptr<ScrollViewDelegate> delegateOf(const ScrollView& view) { return view.delegate.lock(); }

constexpr double indicatorThickness = 3;
// From the edges of the view and between the two bars.
constexpr double indicatorInset = 3;
constexpr double indicatorMinimumLength = 36;

Color indicatorColor(ScrollIndicatorStyle style) {
    switch (style) {
    case ScrollIndicatorStyle::black: return Color::white(0, 0.5);
    case ScrollIndicatorStyle::white: return Color::white(1, 0.5);
    case ScrollIndicatorStyle::defaultStyle: break;
    }
    return Color::white(0, 0.35);
}

// Where a bar of a track goes: its start and length along the track, for an
// offset between `low` and `high` over a visible share of the content. Past
// either end the bar shrinks by the overshoot, as the content stretches.
std::pair<double, double> indicatorSpan(double track, double visibleShare, double offset, double low, double high) {
    double length = std::min(track, std::max(indicatorMinimumLength, track * visibleShare));
    double overshoot = offset < low ? low - offset : (offset > high ? offset - high : 0);
    length = std::max(2 * indicatorThickness, length - overshoot);
    double progress = high > low ? std::clamp((offset - low) / (high - low), 0.0, 1.0) : 0.0;
    return {(track - length) * progress, length};
}
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(const Rect& frame) {
    auto view = std::make_shared<ScrollView>(frame);
    view->setup();
    return view;
}

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

ScrollView::~ScrollView() = default;

void ScrollView::setup() {
    if (pan_) return;
    auto weak = platform::weakSelf(this);
    pan_ = PanGestureRecognizer::create(platform::bindWeak(this, &ScrollView::handlePan));
    pan_->shouldBegin = [weak](GestureRecognizer&) {
        auto self = weak.lock();
        if (!self || !self->isScrollEnabled) return false;
        // A drag along an axis this view cannot scroll is left to the views around it
        // (a vertical list inside horizontal pages).
        Point t = self->pan_->translationIn(nullptr);
        return std::abs(t.x) > std::abs(t.y) ? self->scrollsHorizontally() : self->scrollsVertically();
    };
    addGestureRecognizer(pan_);
    addGestureRecognizer(std::make_shared<TouchDownRecognizer>([weak] {
        auto self = weak.lock();
        if (self && self->motion_ == Motion::deceleration) self->stopMotion();
    }));
}

void ScrollView::setContentSize(Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    contentInset_ = insets;
    setNeedsLayout();
}

void ScrollView::setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior) {
    if (behavior == adjustment_) return;
    adjustment_ = behavior;
    setNeedsLayout();
}

EdgeInsets ScrollView::safeAreaShare() const {
    // Outside a window nothing covers the view yet.
    if (adjustment_ == ContentInsetAdjustmentBehavior::never || !window()) return {};
    EdgeInsets safe = safeAreaInsets();
    if (adjustment_ == ContentInsetAdjustmentBehavior::always) return safe;
    // Measured without the adjustment itself, which only ever adds room.
    const Size size = bounds().size;
    const bool vertical =
        alwaysBounceVertical || contentSize_.height + contentInset_.top + contentInset_.bottom > size.height;
    const bool horizontal =
        alwaysBounceHorizontal || contentSize_.width + contentInset_.left + contentInset_.right > size.width;
    if (!vertical) safe.top = safe.bottom = 0;
    if (!horizontal) safe.left = safe.right = 0;
    if (adjustment_ == ContentInsetAdjustmentBehavior::automatic) safe.top = safe.left = safe.right = 0;
    return safe;
}

EdgeInsets ScrollView::adjustedContentInset() const {
    const EdgeInsets share = safeAreaShare();
    return {contentInset_.top + share.top, contentInset_.left + share.left, contentInset_.bottom + share.bottom,
            contentInset_.right + share.right};
}

// Content resting at its top edge stays at the top as the room above it changes,
// as on the phone when a bar appears over a list that has not been scrolled.
void ScrollView::followAdjustment() {
    const EdgeInsets now = adjustedContentInset();
    if (now == lastAdjusted_) return;
    const EdgeInsets before = std::exchange(lastAdjusted_, now);
    notifyOffsetObservers();
    if (isScrolling()) return;
    Point offset = contentOffset();
    Point target = offset;
    if (offset.y == -before.top) target.y = -now.top;
    if (offset.x == -before.left) target.x = -now.left;
    target = clamped(target);
    if (target != offset) applyOffset(target);
}

std::uint64_t ScrollView::addOffsetObserver(std::function<void()> observer) {
    offsetObservers_.emplace_back(++nextObserver_, std::move(observer));
    return nextObserver_;
}

void ScrollView::removeOffsetObserver(std::uint64_t token) {
    std::erase_if(offsetObservers_, [token](const auto& entry) { return entry.first == token; });
}

void ScrollView::notifyOffsetObservers() {
    if (offsetObservers_.empty()) return;
    // An observer may remove itself or others while it runs.
    auto observers = offsetObservers_;
    for (const auto& [token, observer] : observers)
        if (observer) observer();
}

Point ScrollView::minimumContentOffset() const {
    const EdgeInsets inset = adjustedContentInset();
    return {-inset.left, -inset.top};
}

Point ScrollView::maximumContentOffset() const {
    const EdgeInsets inset = adjustedContentInset();
    Point minimum{-inset.left, -inset.top};
    return {std::max(minimum.x, contentSize_.width + inset.right - bounds().width()),
            std::max(minimum.y, contentSize_.height + inset.bottom - bounds().height())};
}

Point ScrollView::clamped(Point offset) const {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

bool ScrollView::scrollsHorizontally() const {
    return maximumContentOffset().x > minimumContentOffset().x || (bounces && alwaysBounceHorizontal);
}

bool ScrollView::scrollsVertically() const {
    return maximumContentOffset().y > minimumContentOffset().y || (bounces && alwaysBounceVertical);
}

void ScrollView::applyOffset(Point offset) {
    if (offset == contentOffset()) return;
    auto keep = platform::strongSelf(this);
    setBounds({offset, bounds().size});
    setNeedsLayout();
    contentOffsetDidChange();
    if (auto d = delegateOf(*this)) d->scrollViewDidScroll(*this);
    if (refreshControl_) refreshControl_->scrollViewDidScroll(*this);
    notifyOffsetObservers();
    // Scrolling by the user or an animation shows the indicators; a jump by code only moves them.
    if (isScrolling()) showIndicators();
    else placeIndicators();
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    followAdjustment();
    if (refreshControl_)
        refreshControl_->setFrame({0, -refreshControl_->baseInsetTop(*this) - RefreshControl::height, bounds().width(),
                                   RefreshControl::height});
    placeIndicators();
}

void ScrollView::setRefreshControl(const std::shared_ptr<RefreshControl>& control) {
    if (control == refreshControl_) return;
    auto keep = platform::strongSelf(this);
    if (refreshControl_) refreshControl_->detach();
    refreshControl_ = control;
    if (control) control->attach(*this);
}

void ScrollView::didAddSubview(View& view) {
    if (&view == indicators_[0].get() || &view == indicators_[1].get()) return;
    for (auto& bar : indicators_)
        if (bar) bringSubviewToFront(*bar);
}

void ScrollView::flashScrollIndicators() { showIndicators(); }

void ScrollView::showIndicators() {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    bool wanted[2] = {showsHorizontalScrollIndicator && hi.x > lo.x, showsVerticalScrollIndicator && hi.y > lo.y};
    View::performWithoutAnimation([&] {
        for (int axis = 0; axis < 2; ++axis) {
            auto& bar = indicators_[axis];
            if (!wanted[axis]) {
                if (bar) bar->removeFromSuperview();
                bar.reset();
                continue;
            }
            if (!bar) {
                bar = View::create();
                bar->setUserInteractionEnabled(false);
                bar->layer().cornerRadius = indicatorThickness / 2;
                addSubview(bar);
            }
            // A fade under way stops: the bar is back at full strength.
            bar->removeAllAnimations();
            bar->setAlpha(1);
            bar->setBackgroundColor(indicatorColor(indicatorStyle));
        }
    });
    ++indicatorGeneration_;
    placeIndicators();
    if (!isScrolling()) scheduleIndicatorFade();
}

void ScrollView::placeIndicators() {
    if (!indicators_[0] && !indicators_[1]) return;
    Rect b = bounds();
    Point offset = b.origin;
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // With both bars up, each track stops short of the other's corner.
    double corner = indicators_[0] && indicators_[1] ? indicatorThickness + indicatorInset : 0;
    View::performWithoutAnimation([&] {
        if (auto& bar = indicators_[1]) {
            double track = std::max(0.0, b.height() - 2 * indicatorInset - corner);
            const EdgeInsets inset = adjustedContentInset();
            double content = contentSize_.height + inset.top + inset.bottom;
            auto [start, length] = indicatorSpan(track, content > 0 ? b.height() / content : 1, offset.y, lo.y, hi.y);
            bar->setFrame({b.maxX() - indicatorInset - indicatorThickness, b.minY() + indicatorInset + start,
                           indicatorThickness, length});
        }
        if (auto& bar = indicators_[0]) {
            double track = std::max(0.0, b.width() - 2 * indicatorInset - corner);
            const EdgeInsets inset = adjustedContentInset();
            double content = contentSize_.width + inset.left + inset.right;
            auto [start, length] = indicatorSpan(track, content > 0 ? b.width() / content : 1, offset.x, lo.x, hi.x);
            bar->setFrame({b.minX() + indicatorInset + start, b.maxY() - indicatorInset - indicatorThickness, length,
                           indicatorThickness});
        }
    });
}

void ScrollView::scheduleIndicatorFade() {
    if (!indicators_[0] && !indicators_[1]) return;
    auto generation = ++indicatorGeneration_;
    auto weak = platform::weakSelf(this);
    platform::DispatchQueue::main().asyncAfter(indicatorLingerDuration, [weak, generation] {
        auto self = weak.lock();
        if (!self || self->indicatorGeneration_ != generation || self->isScrolling()) return;
        View::animate(
            indicatorFadeDuration,
            [&] {
                for (auto& bar : self->indicators_)
                    if (bar) bar->setAlpha(0);
            },
            [weak, generation](bool finished) {
                auto self = weak.lock();
                if (!self || !finished || self->indicatorGeneration_ != generation) return;
                for (auto& bar : self->indicators_) {
                    if (bar) bar->removeFromSuperview();
                    bar.reset();
                }
            });
    });
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    stopMotion();
    if (!animated) {
        applyOffset(offset);
        return;
    }
    startMotion(offset, scrollAnimationDuration, Motion::animation, easeInOut);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point offset = contentOffset();
    Size size = bounds().size;
    // Each axis moves only as far as it must; a rectangle larger than the view shows its top or left.
    if (rect.maxX() > offset.x + size.width) offset.x = rect.maxX() - size.width;
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > offset.y + size.height) offset.y = rect.maxY() - size.height;
    if (rect.minY() < offset.y) offset.y = rect.minY();
    setContentOffset(clamped(offset), animated);
}

bool ScrollView::scrollByUser(Point delta) {
    if (!isScrollEnabled || dragging_) return false;
    if (!scrollsHorizontally()) delta.x = 0;
    if (!scrollsVertically()) delta.y = 0;
    if (delta.x == 0 && delta.y == 0) return false;
    // A step that comes while the last one still glides goes on from where that one is heading.
    Point from = motion_ == Motion::none ? contentOffset() : motionTo_;
    Point target{from.x + delta.x, from.y + delta.y};
    if (isPagingEnabled) {
        auto page = [](double at, double step, double pageSize) {
            if (step == 0 || pageSize <= 0) return at;
            return (std::round(at / pageSize) + (step > 0 ? 1 : -1)) * pageSize;
        };
        target = {page(from.x, delta.x, bounds().width()), page(from.y, delta.y, bounds().height())};
    }
    target = clamped(target);
    if (target == from) return false;
    stopMotion();
    if (auto d = delegateOf(*this)) d->scrollViewWillBeginDecelerating(*this);
    decelerating_ = true;
    showIndicators();
    startMotion(target, isPagingEnabled ? scrollAnimationDuration : wheelGlideDuration, Motion::deceleration,
                easeInOut);
    return true;
}

void ScrollView::handlePan() {
    auto keep = platform::strongSelf(this);
    using State = GestureRecognizer::State;
    switch (pan_->state()) {
    case State::began: {
        stopMotion();
        tracking_ = dragging_ = true;
        dragStart_ = contentOffset();
        if (auto d = delegateOf(*this)) d->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    }
    case State::changed: {
        Point t = pan_->translationIn(nullptr);
        Point wanted{dragStart_.x - t.x, dragStart_.y - t.y};
        Point lo = minimumContentOffset(), hi = maximumContentOffset();
        auto follow = [&](double want, double current, double low, double high, bool scrolls, double dimension) {
            if (!scrolls) return current;
            if (want < low) return bounces ? low + rubberBand(want - low, dimension) : low;
            if (want > high) return bounces ? high + rubberBand(want - high, dimension) : high;
            return want;
        };
        Point offset = contentOffset();
        applyOffset({follow(wanted.x, offset.x, lo.x, hi.x, scrollsHorizontally(), bounds().width()),
                     follow(wanted.y, offset.y, lo.y, hi.y, scrollsVertically(), bounds().height())});
        break;
    }
    case State::ended:
    case State::cancelled: {
        tracking_ = dragging_ = false;
        // A refresh started by this pull makes room for its spinner before the content settles.
        if (refreshControl_) refreshControl_->scrollViewWillEndDragging(*this);
        Point v = pan_->velocityIn(nullptr);
        // The content moves against the finger.
        Point velocity{scrollsHorizontally() ? -v.x : 0, scrollsVertically() ? -v.y : 0};
        Point offset = contentOffset();
        Point target;
        double k = 1000 * std::log(decelerationRate);  // per second, negative
        if (isPagingEnabled) {
            // Settle on the page the content is mostly on, or the next one in the flick's direction.
            auto page = [&](double at, double start, double speed, double pageSize, double high) {
                if (pageSize <= 0) return at;
                double index = std::round(at / pageSize);
                double startIndex = std::round(start / pageSize);
                if (std::abs(speed) > 300) index = speed > 0 ? startIndex + 1 : startIndex - 1;
                index = std::clamp(index, startIndex - 1, startIndex + 1);
                return std::clamp(index * pageSize, 0.0, high);
            };
            Point hi = maximumContentOffset();
            target = {page(offset.x, dragStart_.x, velocity.x, bounds().width(), hi.x),
                      page(offset.y, dragStart_.y, velocity.y, bounds().height(), hi.y)};
        } else {
            target = clamped({offset.x - velocity.x / k, offset.y - velocity.y / k});
        }
        if (auto d = delegateOf(*this)) d->scrollViewWillEndDragging(*this, velocity, target);
        target = clamped(target);
        bool moves = !(target == offset);
        if (auto d = delegateOf(*this)) d->scrollViewDidEndDragging(*this, moves);
        if (!moves) {
            scheduleIndicatorFade();
            break;
        }
        if (auto d = delegateOf(*this)) d->scrollViewWillBeginDecelerating(*this);
        decelerating_ = true;
        double distance = std::hypot(target.x - offset.x, target.y - offset.y);
        double speed = std::hypot(velocity.x, velocity.y);
        if (isPagingEnabled || speed < minimumSpeed || distance < 1) {
            // Snapping to a page or back inside the edges.
            startMotion(target, scrollAnimationDuration, Motion::deceleration, easeInOut);
        } else {
            // The glide lasts until the decaying speed falls below the minimum.
            double duration = std::max(frameInterval, std::log(minimumSpeed / speed) / k);
            startMotion(target, duration, Motion::deceleration, glide);
            motionShape_ = -k * duration;
        }
        break;
    }
    default: break;
    }
}

void ScrollView::startMotion(Point target, double duration, Motion kind, double (*curve)(double, double)) {
    auto generation = ++generation_;
    motion_ = kind;
    motionFrom_ = contentOffset();
    motionTo_ = target;
    motionStart_ = nowSeconds();
    motionDuration_ = duration;
    motionShape_ = 0;
    curve_ = curve;
    platform::DispatchQueue::main().asyncAfter(frameInterval, platform::bindWeak(this, &ScrollView::tick, generation));
}

void ScrollView::tick(std::uint64_t generation) {
    if (generation != generation_ || motion_ == Motion::none) return;
    auto keep = platform::strongSelf(this);
    double t = motionDuration_ > 0 ? (nowSeconds() - motionStart_) / motionDuration_ : 1;
    if (t >= 1) {
        applyOffset(motionTo_);
        finishMotion();
        return;
    }
    double f = curve_(t, motionShape_);
    applyOffset({motionFrom_.x + (motionTo_.x - motionFrom_.x) * f, motionFrom_.y + (motionTo_.y - motionFrom_.y) * f});
    if (generation != generation_) return;  // the delegate started something else
    platform::DispatchQueue::main().asyncAfter(frameInterval, platform::bindWeak(this, &ScrollView::tick, generation));
}

void ScrollView::finishMotion() {
    Motion kind = motion_;
    motion_ = Motion::none;
    ++generation_;
    decelerating_ = false;
    scheduleIndicatorFade();
    auto d = delegateOf(*this);
    if (!d) return;
    if (kind == Motion::deceleration) d->scrollViewDidEndDecelerating(*this);
    else if (kind == Motion::animation) d->scrollViewDidEndScrollingAnimation(*this);
}

void ScrollView::stopMotion() {
    // A motion cut short ends where it is, without its end call.
    motion_ = Motion::none;
    decelerating_ = false;
    ++generation_;
    scheduleIndicatorFade();
}

}  // namespace ui
