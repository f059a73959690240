/*
 * Animates view properties by recording start and end values and working out the value on screen
 * from the clock whenever it is asked for. An animate call pushes a context, runs the caller's
 * block and pops the context. While it is on top, recordChange turns a property change into a
 * running entry on the view and activates that view. A tick then repeats on the main queue,
 * dropping finished entries and asking for repaints until nothing is left to move. The context
 * stack, the active views and the tick flag are unlocked statics that the tick uses on the main
 * queue, so animations must be started there too.
 */
#include "Platform/UI/Drawing/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/UI/Private/AnimationState.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/Views/VisualEffectView.h"

namespace ui {

// Creates the animation state on first use, so a view that is never animated carries only a null
// pointer. Code that merely reads should use peek, which leaves it null.
View::AnimationState& AnimationAccess::state(View& view) {
    if (!view.animations_) view.animations_ = std::make_unique<View::AnimationState>();
    return *view.animations_;
}

View::AnimationState* AnimationAccess::peek(const View& view) { return view.animations_.get(); }

// Reads the value the view itself holds, ignoring any running animation. The variant alternative
// returned for a property must match the one its presentation getter and lerp expect, which is why
// a view that is no VisualEffectView still answers effectStrength with a double.
detail::AnimatedValue AnimationAccess::model(const View& view, detail::AnimatedProperty p) {
    switch (p) {
    case detail::AnimatedProperty::center: return view.center_;
    case detail::AnimatedProperty::bounds: return view.bounds_;
    case detail::AnimatedProperty::transform: return view.transform_;
    case detail::AnimatedProperty::alpha: return view.alpha_;
    case detail::AnimatedProperty::backgroundColor: return view.backgroundColor_;
    case detail::AnimatedProperty::effectStrength: {
        auto* effectView = dynamic_cast<const VisualEffectView*>(&view);
        return effectView ? effectView->shownStrength() : 0.0;
    }
    }
    return 0.0;
}

namespace detail {

// Shared by the entries started from one animate call. `remaining` counts those still running plus
// the extra one held by run; a single interrupted entry turns `finished` false for the whole
// group, and `done` stops the completion from being queued twice.
struct AnimationGroup {
    View::Completion completion;
    int remaining = 0;
    bool finished = true;
    bool done = false;
};

namespace {

// The settings of one block, copied by recordChange into the entries it starts. `group` stays null
// in a disabled context, which is harmless only because recordChange returns before using it.
struct Context {
    double duration = 0;
    double delay = 0;
    AnimationOptions options;
    bool spring = false;
    double damping = 1;
    double velocity = 0;
    bool disabled = false;
    std::shared_ptr<AnimationGroup> group;
};

// A stack because blocks nest: the innermost context decides. Changes made in a nested animate
// call count towards that call's group, so the outer completion does not wait for them.
std::vector<Context>& contexts() {
    static std::vector<Context> stack;
    return stack;
}

// Weak, so that an animation does not keep its view alive; a view that has gone is dropped at the
// next tick.
std::vector<std::weak_ptr<View>>& activeViews() {
    static std::vector<std::weak_ptr<View>> views;
    return views;
}

// True while a tick is queued, which keeps it to one tick per frame however many views are
// activated.
bool& ticking() {
    static bool value = false;
    return value;
}

// Cubic Bézier timing curves, as the platform's named curves define them.
double bezier(double x, double x1, double y1, double x2, double y2) {
    // One coordinate of the curve, whose end points are fixed at 0 and 1.
    auto coord = [](double t, double p1, double p2) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // Finds by bisection the parameter t whose x is the one asked for, then returns the y there.
    // This relies on x growing with t, which holds while x1 and x2 lie between 0 and 1. For
    // easeInOut at 0.5 the first guess already gives x = 0.1575 + 0.2175 + 0.125 = 0.5, and y
    // comes out as 0.5.
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {
        double cx = coord(t, x1, x2);
        if (std::abs(cx - x) < 1e-9) break;
        if (cx < x) lo = t;
        else hi = t;
        t = (lo + hi) / 2;
    }
    return coord(t, y1, y2);
}

double eased(AnimationOptions::Curve curve, double p) {
    switch (curve) {
    case AnimationOptions::Curve::linear: return p;
    case AnimationOptions::Curve::easeIn: return bezier(p, 0.42, 0, 1, 1);
    case AnimationOptions::Curve::easeOut: return bezier(p, 0, 0, 0.58, 1);
    case AnimationOptions::Curve::easeInOut: return bezier(p, 0.42, 0, 0.58, 1);
    }
    return p;
}

// A damped spring scaled so that it has nearly settled when the duration ends.
double sprung(double p, double damping, double velocity) {
    // The formula only comes close to 1, so the end is set exactly. With damping 1 and no velocity
    // it would reach about 0.997.
    if (p >= 1) return 1;
    damping = std::clamp(damping, 0.05, 1.0);
    double omega = 8.0;  // natural frequency per unit duration
    // Critical damping needs its own formula, as `wd` would be 0 below and is divided by. In both
    // formulas the value starts at 0 with slope `velocity`, so velocity is measured in whole
    // distances per duration. Below critical damping the result can pass 1, and lerp then
    // overshoots the target.
    if (damping >= 1) return 1 - (1 + (omega - velocity) * p) * std::exp(-omega * p);
    double wd = omega * std::sqrt(1 - damping * damping);
    return 1 -
           std::exp(-damping * omega * p) * (std::cos(wd * p) + (damping * omega - velocity) / wd * std::sin(wd * p));
}

// Stays at 0 until the delay has passed, so the view keeps showing its start value meanwhile. The
// zero-duration check has to come before the division.
double progressOf(const View::AnimationState::Running& r, double now) {
    if (now <= r.start) return 0;
    if (r.duration <= 0) return 1;
    double raw = (now - r.start) / r.duration;
    if (r.options.repeat) {
        // Splits the time into whole cycles and a position within the current one; odd cycles run
        // backwards when autoreversing. With start 10 and duration 2, at 13.5 raw is 1.75: cycle
        // 1, position 0.75, reversed to 0.25. `autoreverse` is read only when `repeat` is set.
        double cycle = std::floor(raw);
        raw -= cycle;
        if (r.options.autoreverse && static_cast<long long>(cycle) % 2 == 1) raw = 1 - raw;
    } else if (raw >= 1) {
        return 1;
    }
    return r.spring ? sprung(raw, r.damping, r.velocity) : eased(r.options.curve, raw);
}

// Both values must hold the same alternative, since std::get throws on a mismatch. `t` may exceed
// 1 for a spring.
AnimatedValue lerp(const AnimatedValue& a, const AnimatedValue& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    if (auto* p = std::get_if<Point>(&a)) {
        auto& q = std::get<Point>(b);
        return Point{mix(p->x, q.x), mix(p->y, q.y)};
    }
    if (auto* r = std::get_if<Rect>(&a)) {
        auto& s = std::get<Rect>(b);
        return Rect{mix(r->x(), s.x()), mix(r->y(), s.y()), mix(r->width(), s.width()), mix(r->height(), s.height())};
    }
    // The six entries are mixed one by one, so a rotation's angle does not itself move evenly.
    if (auto* m = std::get_if<AffineTransform>(&a)) {
        auto& n = std::get<AffineTransform>(b);
        return AffineTransform{mix(m->a, n.a), mix(m->b, n.b),   mix(m->c, n.c),
                               mix(m->d, n.d), mix(m->tx, n.tx), mix(m->ty, n.ty)};
    }
    if (auto* d = std::get_if<double>(&a)) return mix(*d, std::get<double>(b));
    auto& c0 = std::get<std::optional<Color>>(a);
    auto& c1 = std::get<std::optional<Color>>(b);
    // Returns the target itself, so that an absent colour ends as absent rather than as a clear
    // one. It also keeps a spring's overshoot from pushing a colour past its target.
    if (t >= 1) return c1;
    // An absent colour animates as the other one made clear.
    Color from = c0 ? *c0 : (c1 ? c1->withAlphaComponent(0) : Color::clearColor());
    Color to = c1 ? *c1 : from.withAlphaComponent(0);
    return std::optional<Color>(from.interpolated(to, t));
}

// Takes one entry off the group and, at the last one, queues the completion. Queuing it, rather
// than calling it here, keeps the caller's code from running in the middle of a tick or a property
// change.
void endGroupMember(const std::shared_ptr<AnimationGroup>& group, bool finished) {
    if (!group || group->done) return;
    if (!finished) group->finished = false;
    if (--group->remaining > 0) return;
    group->done = true;
    auto completion = group->completion;
    bool result = group->finished;
    if (completion) platform::DispatchQueue::main().async([completion, result] { completion(result); });
}

void scheduleTick();

// An autoreversing repeat counts as two cycles: duration 0.5 with a repeat count of 3 lasts 0.5 *
// 6 = 3 seconds. An infinite repeat count is never over.
bool layerAnimationOver(const View::AnimationState::LayerRunning& l, double now) {
    double cycles = l.animation.repeatCount * (l.animation.autoreverses ? 2 : 1);
    return !std::isinf(cycles) && now >= l.start + l.animation.duration * cycles;
}

void tick() {
    // Cleared first, or the scheduleTick call at the end would take this tick for one still queued
    // and the animation would stop.
    ticking() = false;
    double now = animationClock();
    // Works on a copy and rebuilds the list, so views with nothing left to run fall out of it.
    auto views = activeViews();
    activeViews().clear();
    for (auto& weak : views) {
        auto view = weak.lock();
        if (!view) continue;
        auto* state = AnimationAccess::peek(*view);
        if (!state) continue;
        for (auto it = state->running.begin(); it != state->running.end();) {
            // Repeating entries are not ended here; they last until another change replaces them
            // or removeAllAnimations is called. The group is copied out because erasing destroys
            // the entry that holds it.
            if (!it->second.options.repeat && now >= it->second.start + it->second.duration) {
                auto group = it->second.group;
                it = state->running.erase(it);
                endGroupMember(group, true);
            } else {
                ++it;
            }
        }
        std::erase_if(state->layer, [&](auto& entry) {
            return layerAnimationOver(entry.second, now) && entry.second.animation.removedOnCompletion;
        });
        // Also asked for on the tick that removes the last entry, so that the final value gets
        // painted.
        view->setNeedsDisplay();
        // A finished layer animation that is kept for its end position does not count, otherwise
        // it would tick forever.
        bool keepsRunning =
            !state->running.empty() || std::any_of(state->layer.begin(), state->layer.end(),
                                                   [&](auto& e) { return !layerAnimationOver(e.second, now); });
        if (keepsRunning) activeViews().push_back(view);
    }
    if (!activeViews().empty()) scheduleTick();
}

void scheduleTick() {
    if (ticking()) return;
    ticking() = true;
    // Sixty frames a second of run-loop time: in tests these are virtual.
    platform::DispatchQueue::main().asyncAfter(1.0 / 60.0, [] { tick(); });
}

void activate(View& view) {
    auto self = platform::strongSelf(&view);
    auto& views = activeViews();
    if (std::none_of(views.begin(), views.end(), [&](auto& w) { return w.lock() == self; })) views.push_back(self);
    scheduleTick();
}

}  // namespace

double animationClock() { return platform::Scheduler::shared().clockNow(); }

// Clears only the shared state: entries held by views stay there and no completion is called. A
// flag left true would make scheduleTick return at once.
void resetAnimations() {
    activeViews().clear();
    ticking() = false;
    contexts().clear();
}

bool insideAnimationBlock() { return !contexts().empty() && !contexts().back().disabled; }

// Call it before the view stores the new value: with nothing running, the start value is read from
// the view itself and would otherwise equal `to`. A change to the value already held leaves a
// running animation alone.
void recordChange(View& view, AnimatedProperty property, const AnimatedValue& current, const AnimatedValue& to) {
    if (!insideAnimationBlock() || current == to) return;
    auto& context = contexts().back();
    auto& state = AnimationAccess::state(view);
    // Read before the old entry is erased, so an interrupted animation carries on from where it
    // appears. If alpha is halfway from 0 to 1 on a linear curve and is set back to 0, the new
    // entry starts at 0.5. The old entry's group then reports false.
    AnimatedValue from = AnimationAccess::presentation(view, property);
    if (auto it = state.running.find(property); it != state.running.end()) {
        auto group = it->second.group;
        state.running.erase(it);
        endGroupMember(group, false);
    }
    View::AnimationState::Running r;
    r.from = from;
    r.to = to;
    r.start = animationClock() + context.delay;
    r.duration = context.duration;
    r.options = context.options;
    r.spring = context.spring;
    r.damping = context.damping;
    r.velocity = context.velocity;
    r.group = context.group;
    ++context.group->remaining;
    state.running[property] = r;
    activate(view);
}

}  // namespace detail

// With no running entry for the property, the value on screen is the model's. Erasing an entry is
// therefore all it takes to land on the final value.
detail::AnimatedValue AnimationAccess::presentation(const View& view, detail::AnimatedProperty p) {
    if (view.animations_) {
        auto it = view.animations_->running.find(p);
        if (it != view.animations_->running.end())
            return detail::lerp(it->second.from, it->second.to,
                                detail::progressOf(it->second, detail::animationClock()));
    }
    return model(view, p);
}

namespace {
// The context is pushed as a copy, but the group is shared, so entries that recordChange adds
// during the block show up in `remaining` here.
void run(detail::Context context, const std::function<void()>& animations, View::Completion completion) {
    auto group = std::make_shared<detail::AnimationGroup>();
    group->completion = std::move(completion);
    context.group = group;
    // One extra member keeps the group open while the block runs.
    group->remaining = 1;
    detail::contexts().push_back(context);
    if (animations) animations();
    detail::contexts().pop_back();
    if (group->remaining == 1) {
        // Nothing animatable changed: the completion still waits for the delay and duration.
        group->done = true;
        auto done = group->completion;
        double wait = std::max(0.0, context.delay + context.duration);
        if (done) platform::DispatchQueue::main().asyncAfter(wait, [done] { done(true); });
        return;
    }
    // Gives up the extra member; from here the last entry to end queues the completion.
    detail::endGroupMember(group, true);
}
}  // namespace

void View::animate(double duration, const std::function<void()>& animations, Completion completion) {
    animate(duration, 0, {}, animations, std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options, const std::function<void()>& animations,
                   Completion completion) {
    detail::Context c;
    c.duration = std::max(0.0, duration);
    c.delay = std::max(0.0, delay);
    c.options = options;
    run(c, animations, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                             AnimationOptions options, const std::function<void()>& animations, Completion completion) {
    detail::Context c;
    c.duration = std::max(0.0, duration);
    c.delay = std::max(0.0, delay);
    c.options = options;
    c.spring = true;
    c.damping = dampingRatio;
    c.velocity = initialVelocity;
    run(c, animations, std::move(completion));
}

// Puts a disabled context on top, so changes take effect at once even inside an outer animate
// block. An animate call made within `changes` pushes its own context and does animate.
void View::performWithoutAnimation(const std::function<void()>& changes) {
    detail::Context c;
    c.disabled = true;
    detail::contexts().push_back(c);
    if (changes) changes();
    detail::contexts().pop_back();
}

// Transforms the rectangle about its centre, then moves it into place. Bounds of 100 by 40 centred
// at (60, 30) and scaled by 2 give (-40, -10, 200, 80). Rotation from layer animations is not
// included.
Rect View::presentationFrame() const {
    auto center = std::get<Point>(AnimationAccess::presentation(*this, detail::AnimatedProperty::center));
    auto bounds = std::get<Rect>(AnimationAccess::presentation(*this, detail::AnimatedProperty::bounds));
    auto transform =
        std::get<AffineTransform>(AnimationAccess::presentation(*this, detail::AnimatedProperty::transform));
    Rect local{-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height()};
    return transform.apply(local).offsetBy(center.x, center.y);
}

double View::presentationAlpha() const {
    return std::get<double>(AnimationAccess::presentation(*this, detail::AnimatedProperty::alpha));
}

AffineTransform View::presentationTransform() const {
    auto t = std::get<AffineTransform>(AnimationAccess::presentation(*this, detail::AnimatedProperty::transform));
    if (animations_) {
        double now = detail::animationClock();
        for (auto& [key, l] : animations_->layer) {
            // Only rotation key paths affect the transform; others are passed over here.
            if (l.animation.keyPath != "transform.rotation.z" && l.animation.keyPath != "transform.rotation") continue;
            double elapsed = std::max(0.0, now - l.start), d = std::max(1e-9, l.animation.duration);
            double cycles = elapsed / d;
            double limit = l.animation.repeatCount * (l.animation.autoreverses ? 2 : 1);
            double p;
            if (!std::isinf(limit) && cycles >= limit) {
                // Skipped as soon as its time is up, without waiting for the tick that erases it.
                if (l.animation.removedOnCompletion) continue;
                // A kept animation rests at `fromValue` if it autoreverses, having come back, and
                // at `toValue` otherwise.
                p = l.animation.autoreverses ? 0 : 1;
            } else {
                // With duration 1 and autoreversal, 1.25 seconds in is a quarter of the way
                // through the reversed cycle, so p is 0.75.
                p = cycles - std::floor(cycles);
                if (l.animation.autoreverses && static_cast<long long>(std::floor(cycles)) % 2 == 1) p = 1 - p;
            }
            double angle = l.animation.fromValue + (l.animation.toValue - l.animation.fromValue) * p;
            t = AffineTransform::rotation(angle).concatenating(t);
        }
    }
    return t;
}

std::optional<Color> View::presentationBackgroundColor() const {
    return std::get<std::optional<Color>>(
        AnimationAccess::presentation(*this, detail::AnimatedProperty::backgroundColor));
}

bool View::hasAnimations() const { return animations_ && !animations_->empty(); }

// The view jumps to its model values and the groups involved report false. Entries are moved out
// first, so the view's state is already empty when the groups are told.
void View::removeAllAnimations() {
    if (!animations_) return;
    auto running = std::move(animations_->running);
    animations_->running.clear();
    animations_->layer.clear();
    for (auto& [property, r] : running) detail::endGroupMember(r.group, false);
    setNeedsDisplay();
}

// Adding under a key already in use replaces that animation and starts it from now. It needs no
// animate block and belongs to no group, so no completion follows.
void View::addLayerAnimation(const std::string& key, const LayerAnimation& animation) {
    auto& state = AnimationAccess::state(*this);
    state.layer[key] = {animation, detail::animationClock()};
    detail::activate(*this);
}

void View::removeLayerAnimation(const std::string& key) {
    if (animations_ && animations_->layer.erase(key)) setNeedsDisplay();
}

std::vector<std::string> View::layerAnimationKeys() const {
    std::vector<std::string> keys;
    if (animations_)
        for (auto& [key, l] : animations_->layer) keys.push_back(key);
    return keys;
}

}  // namespace ui
