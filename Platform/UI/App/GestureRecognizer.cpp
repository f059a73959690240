/*
 * Turns streams of window touches into tap, pan, pinch, long-press and swipe gestures. The
 * subclasses' touch handlers measure the stroke and ask setState for a new state; setState may
 * refuse it, hold it back until another recogniser fails, or pass it to fire, which stops
 * competing peers and then runs the actions. Failing or cancelling runs no action of its own but
 * releases the recognisers that were waiting. A finished recogniser keeps its last state until a
 * later touchesBegan resets it. Tap and long press also decide by delayed blocks on the main
 * queue, and a generation counter makes outdated blocks do nothing.
 */
#include "Platform/UI/App/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Views/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

// Disabling drops a gesture in progress through reset rather than setState, so no action runs for
// it.
void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) reset();
}

// Touch locations are kept in window coordinates; a null view returns them unconverted.
Point GestureRecognizer::locationIn(const View* view) const {
    return view ? view->convertPointFrom(lastLocation_, nullptr) : lastLocation_;
}

// Records the link on both sides: this recogniser looks through mustFail_ before it fires, and the
// other one walks dependants_ when it settles. Null and self are ignored, since waiting for
// oneself could never end.
void GestureRecognizer::requireToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (!other || other.get() == this) return;
    mustFail_.push_back(other);
    other->dependants_.push_back(platform::weakSelf(this));
}

namespace {
// Callers must pass at least one touch, because the sum is divided by the count.
Point centroid(const std::vector<Touch>& touches) {
    Point sum;
    for (auto& t : touches) {
        sum.x += t.locationInWindow.x;
        sum.y += t.locationInWindow.y;
    }
    double n = static_cast<double>(touches.size());
    return {sum.x / n, sum.y / n};
}
double timeOf(const std::vector<Touch>& touches) { return touches.empty() ? 0 : touches.front().timestamp; }
// How far a further tap of a multiple tap may land from the one before.
constexpr double maximumTapDistance = 45;
}  // namespace

void GestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    if (!touches.empty()) lastLocation_ = centroid(touches);
    touchCount_ = touches.size();
}
void GestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    if (!touches.empty()) lastLocation_ = centroid(touches);
    touchCount_ = touches.size();
}
// Leaves touchCount_ as the last began or moved event set it, so actions run by the lift still see
// that count.
void GestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    if (!touches.empty()) lastLocation_ = centroid(touches);
}
void GestureRecognizer::touchesCancelled(const std::vector<Touch>&) { setState(State::cancelled); }

void GestureRecognizer::reset() {
    state_ = State::possible;
    waitingForFailure_ = false;
}

// One consenting delegate is enough, whichever side it belongs to. Each delegate gets its own
// recogniser as the first argument.
bool GestureRecognizer::recognizesSimultaneouslyWith(GestureRecognizer& other) {
    if (auto d = delegate.lock(); d && d->gestureRecognizerShouldRecognizeSimultaneouslyWith(*this, other)) return true;
    auto d = other.delegate.lock();
    return d && d->gestureRecognizerShouldRecognizeSimultaneouslyWith(other, *this);
}

// Consulted by setState just before a gesture starts. The closure, the delegate and the view can
// each veto it; after them, a peer in began or changed blocks it unless the two may run together.
// A peer that has already ended does not block.
bool GestureRecognizer::mayBegin() {
    if (shouldBegin && !shouldBegin(*this)) return false;
    if (auto d = delegate.lock(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    if (auto v = view(); v && !v->gestureRecognizerShouldBegin(*this)) return false;
    // Another recogniser of these touches already owns the gesture.
    for (auto& weak : peers_) {
        auto other = weak.lock();
        if (!other || other.get() == this) continue;
        bool active = other->state_ == State::began || other->state_ == State::changed;
        if (active && !recognizesSimultaneouslyWith(*other)) return false;
    }
    return true;
}

// Called by a peer that has just fired. Only a recogniser still undecided is failed; one that has
// begun, or is held back waiting for a failure, keeps its state.
void GestureRecognizer::preventedBy(GestureRecognizer& other) {
    if (state_ != State::possible || waitingForFailure_) return;
    if (recognizesSimultaneouslyWith(other)) return;
    // Those waiting for `other` to fail are settled by `other` itself.
    for (auto& weak : mustFail_)
        if (weak.lock().get() == &other) return;
    setState(State::failed);
}

void GestureRecognizer::setState(State state) {
    // Actions and dependants run below may release the last outside reference, so the object holds
    // itself until the method returns.
    auto keep = platform::strongSelf(this);
    // A continuous gesture starts with began, while a tap or swipe goes straight from possible to
    // ended. Both count as a start and need mayBegin; the end of a gesture already under way does
    // not ask again.
    bool starting = state == State::began || (state == State::ended && state_ == State::possible);
    // A refused start carries on as a failure, so it reaches the branch below that releases the
    // dependants.
    if (starting && !mayBegin()) state = State::failed;
    if (state == State::changed) {
        state_ = state;
        if (!waitingForFailure_) fire();
        return;
    }
    if (state == State::ended && waitingForFailure_) {
        // Still waiting: the end is reported together with the beginning once the other fails.
        state_ = state;
        return;
    }
    if (state == State::ended || state == State::began) {
        for (auto& weak : mustFail_) {
            auto other = weak.lock();
            // A disabled or viewless recogniser gets no say here, as waiting for it could last for
            // ever. One that has failed or been cancelled has already given way.
            if (other && other->enabled_ && other->state_ != State::failed && other->state_ != State::cancelled &&
                other->view()) {
                // The other recogniser has already won, so this one fails at once instead of
                // waiting.
                if (other->state_ == State::ended || other->state_ == State::began) {
                    state_ = State::failed;
                    return;
                }
                // The new state is stored although no action has run yet. For example, a single
                // tap that requires a double tap to fail sits in ended here; when the double tap's
                // wait runs out, dependencyResolved fires it, and if the double tap succeeds, fire
                // marks it failed.
                waitingForFailure_ = true;
                state_ = state;
                return;
            }
        }
        state_ = state;
        fire();
        return;
    }
    state_ = state;
    if (state == State::failed || state == State::cancelled) {
        // Iterates over a copy because a released dependant runs its actions at once, and those
        // may add further links to this list.
        for (auto& weak : std::vector(dependants_))
            if (auto dependant = weak.lock()) dependant->dependencyResolved(*this);
    }
    if (state == State::ended || state == State::failed || state == State::cancelled) {
        // Recognised or not, the next gesture starts afresh.
    }
}

void GestureRecognizer::dependencyResolved(GestureRecognizer&) {
    // Clearing the flag before firing means a dependant listed twice, or told again later, fires
    // only once.
    if (!waitingForFailure_) return;
    waitingForFailure_ = false;
    fire();
}

// Peers are stopped before the actions run, so an action already finds the competing recognisers
// settled. The lists are copied because actions may change them.
void GestureRecognizer::fire() {
    auto keep = platform::strongSelf(this);
    if (state_ == State::began || state_ == State::ended) {
        // Recognising takes the touches from the rest, unless a delegate lets them share.
        for (auto& weak : std::vector(peers_))
            if (auto other = weak.lock(); other && other.get() != this) other->preventedBy(*this);
    }
    for (auto& action : std::vector(actions_))
        if (action) action(*this);
    if (state_ == State::ended) {
        // A recognised tap tells the recognisers waiting on it that they cannot fire.
        for (auto& weak : std::vector(dependants_)) {
            if (auto dependant = weak.lock(); dependant && dependant->waitingForFailure_) {
                dependant->waitingForFailure_ = false;
                dependant->state_ = State::failed;
            }
        }
    }
}

void TapGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesBegan(touches);
    if (touches.empty()) return;
    // Between the taps of a multiple tap the state stays possible, so taps_ survives to this
    // point; any other state belongs to an earlier gesture and is cleared.
    if (state() != State::possible) reset();
    const Point at = touches.front().locationInWindow;
    // With the last tap at (100, 100), a touch at (140, 130) is 50 away, beyond the limit of 45.
    // Failing first lets recognisers waiting on this one fire for the earlier tap; the reset then
    // makes this touch a first tap.
    if (taps_ > 0 && std::hypot(at.x - start_.x, at.y - start_.y) > maximumTapDistance) {
        // A tap elsewhere is no further tap of the same multiple tap: that one fails, this one starts afresh.
        setState(State::failed);
        reset();
    }
    mostTouches_ = touches.size();
    start_ = at;
    ++generation_;  // a new touch of a multiple tap stops the wait for it
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (touches.empty() || state() != State::possible) return;
    mostTouches_ = std::max(mostTouches_, touches.size());
    Point p = touches.front().locationInWindow;
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement) {
        taps_ = 0;
        setState(State::failed);
    }
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() != State::possible) return;
    // Compares the largest number of touches seen since the touch began, so fingers that joined
    // during a move count too.
    if (mostTouches_ != numberOfTouchesRequired) {
        taps_ = 0;
        setState(State::failed);
        return;
    }
    ++taps_;
    if (taps_ >= numberOfTapsRequired) {
        // The count is cleared before setState because that call may run the actions.
        taps_ = 0;
        setState(State::ended);
        return;
    }
    // Wait for the next tap; give up when it does not come in time.
    auto weak = platform::weakSelf(this);
    // If this lift makes the generation 2, the next touch makes it 3 and the block below finds a
    // mismatch. The weak reference keeps the queued block from prolonging the recogniser's life.
    auto generation = ++generation_;
    platform::DispatchQueue::main().asyncAfter(maximumTapInterval, [weak, generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation || self->state() != State::possible) return;
        self->taps_ = 0;
        self->setState(State::failed);
    });
}

void TapGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches) {
    taps_ = 0;
    GestureRecognizer::touchesCancelled(touches);
}

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    taps_ = 0;
}

// Pan.

void PanGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    if (isFinished()) reset();
    GestureRecognizer::touchesBegan(touches);
    // Further touches during a running pan leave its starting point and velocity alone.
    if (touches.empty() || state() != State::possible) return;
    start_ = current_ = lastLocation_;
    velocity_ = {};
    lastTime_ = timeOf(touches);
}

void PanGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    // Must be read before the base method overwrites lastLocation_, or the velocity would come out
    // as zero.
    Point previous = lastLocation_;
    GestureRecognizer::touchesMoved(touches);
    if (touches.empty() || isFinished()) return;
    double now = timeOf(touches);
    // Skipping events without a later timestamp avoids dividing by zero. A move of 10 points in
    // 0.02 seconds gives 500 points per second.
    if (now > lastTime_) {
        velocity_ = {(lastLocation_.x - previous.x) / (now - lastTime_),
                     (lastLocation_.y - previous.y) / (now - lastTime_)};
        lastTime_ = now;
    }
    current_ = lastLocation_;
    if (state() == State::possible) {
        if (std::hypot(current_.x - start_.x, current_.y - start_.y) < minimumDistance) return;
        // A wrong number of fingers does not fail the pan; it stays possible and can begin on a
        // later move.
        if (touches.size() < minimumNumberOfTouches || touches.size() > maximumNumberOfTouches) return;
        setState(State::began);
    } else {
        setState(State::changed);
    }
}

void PanGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    // A finger that rested before lifting has no speed left.
    if (timeOf(touches) - lastTime_ > 0.1) velocity_ = {};
    if (state() == State::began || state() == State::changed) setState(State::ended);
    else if (state() == State::possible) setState(State::failed);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    velocity_ = {};
}

// Converts a displacement rather than a position by subtracting the converted origin, which
// cancels the view's offset. For an unscaled view at (100, 50), the vector (10, 0) becomes (-90,
// -50) minus (-100, -50), again (10, 0).
Point PanGestureRecognizer::vectorIn(Point windowVector, const View* view) const {
    if (!view) return windowVector;
    Point origin = view->convertPointFrom({0, 0}, nullptr);
    Point tip = view->convertPointFrom(windowVector, nullptr);
    return {tip.x - origin.x, tip.y - origin.y};
}

Point PanGestureRecognizer::translationIn(const View* view) const {
    return vectorIn({current_.x - start_.x, current_.y - start_.y}, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    Point inWindow = translation;
    if (view) {
        Point origin = view->convertPointTo({0, 0}, nullptr);
        Point tip = view->convertPointTo(translation, nullptr);
        inWindow = {tip.x - origin.x, tip.y - origin.y};
    }
    // The translation is not stored but derived from start_, so the start is moved instead. With
    // current_.x at 150, setting 20 puts start_.x at 130, and later moves add to that 20.
    start_ = {current_.x - inWindow.x, current_.y - inWindow.y};
}

Point PanGestureRecognizer::velocityIn(const View* view) const { return vectorIn(velocity_, view); }

// Pinch.

namespace {
// Uses the first two touches only; fewer than two give 0, which touchesMoved takes as no pinch.
double spread(const std::vector<Touch>& touches) {
    if (touches.size() < 2) return 0;
    Point a = touches[0].locationInWindow, b = touches[1].locationInWindow;
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

void PinchGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    if (isFinished()) reset();
    GestureRecognizer::touchesBegan(touches);
    startDistance_ = spread(touches);
    lastTime_ = timeOf(touches);
}

void PinchGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (isFinished()) return;
    double distance = spread(touches);
    if (distance <= 0 || startDistance_ <= 0) return;
    // The scale is relative to the distance at touch-down, not to the previous move. Fingers going
    // from 100 to 150 apart give 1.5, and if that took 0.1 seconds from scale 1, the velocity is 5
    // per second.
    double newScale = distance / startDistance_;
    double now = timeOf(touches);
    if (now > lastTime_) {
        velocity_ = (newScale - scale) / (now - lastTime_);
        lastTime_ = now;
    }
    scale = newScale;
    setState(state() == State::possible ? State::began : State::changed);
}

void PinchGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() == State::began || state() == State::changed) setState(State::ended);
    else if (state() == State::possible) setState(State::failed);
}

void PinchGestureRecognizer::reset() {
    GestureRecognizer::reset();
    scale = 1;
    velocity_ = 0;
    startDistance_ = 0;
}

// Long press.

void LongPressGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    if (isFinished()) reset();
    GestureRecognizer::touchesBegan(touches);
    if (touches.empty() || state() != State::possible) return;
    start_ = lastLocation_;
    auto weak = platform::weakSelf(this);
    // Each new touch while undecided restarts the wait, since the older block no longer matches
    // the generation.
    auto generation = ++generation_;
    platform::DispatchQueue::main().asyncAfter(minimumPressDuration, [weak, generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation || self->state() != State::possible) return;
        self->setState(State::began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (state() == State::possible) {
        // Movement is limited only until the press begins; after that, moves of any length are
        // reported as changes.
        if (std::hypot(lastLocation_.x - start_.x, lastLocation_.y - start_.y) > allowableMovement) {
            ++generation_;
            setState(State::failed);
        }
    } else if (state() == State::began || state() == State::changed) {
        setState(State::changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    ++generation_;
    if (state() == State::began || state() == State::changed) setState(State::ended);
    else if (state() == State::possible) setState(State::failed);
}

void LongPressGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches) {
    ++generation_;
    GestureRecognizer::touchesCancelled(touches);
}

void LongPressGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // Reset returns the state to possible, which the pending block would accept, so only the new
    // generation stops it from starting a press.
    ++generation_;
}

// Swipe.

void SwipeGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    if (isFinished()) reset();
    GestureRecognizer::touchesBegan(touches);
    start_ = lastLocation_;
    startTime_ = timeOf(touches);
}

// The swipe is judged only at the lift, from the straight line between start and end; the path
// between them plays no part.
void SwipeGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() != State::possible) return;
    double dx = lastLocation_.x - start_.x, dy = lastLocation_.y - start_.y;
    unsigned stroke = 0;
    // The stroke's direction is its dominant axis.
    if (std::abs(dx) >= std::abs(dy) && std::abs(dx) >= minimumDistance) stroke = dx > 0 ? right : left;
    else if (std::abs(dy) > std::abs(dx) && std::abs(dy) >= minimumDistance) stroke = dy > 0 ? down : up;
    bool quick = timeOf(touches) - startTime_ <= maximumDuration;
    // A stroke shorter than minimumDistance leaves stroke at 0, which matches no direction. A lift
    // at (80, 30) from the start is a rightward stroke if 80 reaches the minimum, and succeeds
    // only when direction includes right.
    setState((stroke & direction) && quick ? State::ended : State::failed);
}

}  // namespace ui
