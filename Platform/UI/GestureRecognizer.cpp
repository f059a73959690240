/*
 * Turns touches into gesture states and runs the actions when a gesture is recognised. The touch
 * handlers, here those of the tap recogniser, call setState, which either fires at once or holds
 * the recognition while a recogniser in mustFail_ is undecided. When that one fails or is
 * cancelled it calls dependencyResolved on its dependants, which releases the held actions; when
 * it ends, fire marks the waiting ones failed instead.
 */
#include "Platform/UI/GestureRecognizer.h"

#include <cmath>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Also drops a recognition still held for another recogniser, without running its actions.
    if (!enabled) reset();
}

Point GestureRecognizer::locationIn(const View* view) const {
    return view ? view->convertPointFrom(lastLocation_, nullptr) : lastLocation_;
}

void GestureRecognizer::requireToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (!other || other.get() == this) return;
    // Both directions are weak, so neither recogniser keeps the other alive.
    mustFail_.push_back(other);
    other->dependants_.push_back(platform::weakSelf(this));
}

void GestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    if (!touches.empty()) lastLocation_ = touches.front().locationInWindow;
}
void GestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    if (!touches.empty()) lastLocation_ = touches.front().locationInWindow;
}
void GestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    if (!touches.empty()) lastLocation_ = touches.front().locationInWindow;
}
void GestureRecognizer::touchesCancelled(const std::vector<Touch>&) { setState(State::cancelled); }

void GestureRecognizer::reset() {
    state_ = State::possible;
    waitingForFailure_ = false;
}

void GestureRecognizer::setState(State state) {
    // An action may drop the last outside reference to this recogniser; this keeps it alive until
    // the call returns.
    auto keep = platform::strongSelf(this);
    if (state == State::ended || state == State::began) {
        for (auto& weak : mustFail_) {
            auto other = weak.lock();
            // A recogniser that is gone, disabled, off any view or already failed or cancelled
            // holds nothing back.
            if (other && other->enabled_ && other->state_ != State::failed && other->state_ != State::cancelled &&
                other->view()) {
                if (other->state_ == State::ended || other->state_ == State::began) {
                    state_ = State::failed;
                    return;
                }
                // The new state is recorded but the actions wait. A single tap that requires a
                // double tap to fail stays here as ended until the double tap gives up.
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
        // Walks a copy, because the actions this can run may call requireToFail and grow the list.
        for (auto& weak : std::vector(dependants_))
            if (auto dependant = weak.lock()) dependant->dependencyResolved(*this);
    }
    if (state == State::ended || state == State::failed || state == State::cancelled) {
        // Recognised or not, the next gesture starts afresh.
    }
}

void GestureRecognizer::dependencyResolved(GestureRecognizer&) {
    if (!waitingForFailure_) return;
    // Cleared before firing, so a later failure cannot run the actions a second time.
    waitingForFailure_ = false;
    fire();
}

void GestureRecognizer::fire() {
    auto keep = platform::strongSelf(this);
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
    if (state() != State::possible) reset();
    start_ = touches.front().locationInWindow;
    ++generation_;  // a new touch of a multiple tap stops the wait for it
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (touches.empty() || state() != State::possible) return;
    Point p = touches.front().locationInWindow;
    // Measured from where the current touch began: a move of (6, 8) is exactly 10 and still a tap,
    // while (8, 8) is about 11.3 and fails.
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement) {
        taps_ = 0;
        setState(State::failed);
    }
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    // A touch that already failed by moving too far is not counted.
    if (state() != State::possible) return;
    ++taps_;
    if (taps_ >= numberOfTapsRequired) {
        taps_ = 0;
        setState(State::ended);
        return;
    }
    // Wait for the next tap; give up when it does not come in time.
    auto weak = platform::weakSelf(this);
    // The timer acts only if no touch has begun since. The first touch makes the generation 1 and
    // its end makes it 2, which is captured; a second touch makes it 3, so the old timer does
    // nothing.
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

// Leaves taps_ alone, so a reset between the touches of a multiple tap keeps the count.
void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
}

}  // namespace ui
