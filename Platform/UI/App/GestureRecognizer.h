#pragma once
// Gesture recognisers attached to views: they see a view's touches before the
// view does and call their action when they recognise their gesture. This file
// has the base, the discrete recognisers (tap, swipe) that fire once, and the
// continuous ones (pan, pinch, long press) that fire at began, every change and
// the end. Every recogniser of the touched views sees the touches, but only one
// of them recognises the gesture: the first to begin or recognise makes the
// others that are still possible fail, unless a delegate lets the two run
// together.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/UI/App/Responder.h"
#include "Platform/UI/App/Export.h"

namespace ui {

class View;
class GestureRecognizer;

// What a recogniser asks its delegate, each with the platform's default answer.
class PLATFORM_UI_API GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // False makes the gesture fail as it is about to begin.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // True lets both recognise the same touches; either delegate saying so is enough.
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWith(GestureRecognizer&, GestureRecognizer& /*other*/) {
        return false;
    }
    // False keeps a touch that begins from this recogniser altogether.
    virtual bool gestureRecognizerShouldReceive(GestureRecognizer&, const Touch&) { return true; }
};

class PLATFORM_UI_API GestureRecognizer : public platform::Object {
public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    void addAction(Action action) { actions_.push_back(std::move(action)); }

    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView = true;
    std::shared_ptr<View> view() const { return view_.lock(); }
    // The current touch's location in `view` (window coordinates when null).
    Point locationIn(const View* view) const;

    // This recogniser fires only once `other` has failed.
    void requireToFail(const std::shared_ptr<GestureRecognizer>& other);
    // Asked when the gesture is about to begin (or, for discrete ones, to be
    // recognised), together with the delegate and the view's own
    // `gestureRecognizerShouldBegin`; any false makes it fail.
    std::function<bool(GestureRecognizer&)> shouldBegin;
    std::weak_ptr<GestureRecognizerDelegate> delegate;
    // Whether this and `other` may recognise the same touches, by either's delegate.
    bool recognizesSimultaneouslyWith(GestureRecognizer& other);
    // How many touches the current gesture has.
    std::size_t numberOfTouches() const { return touchCount_; }

    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);
    // Back to `possible` between gestures.
    virtual void reset();

protected:
    // Moves to `state`: ended and began run the actions (ended may wait for the
    // recognisers this one depends on); failed tells the dependants.
    void setState(State state);
    // Ended, failed or cancelled: the next touch starts a new gesture.
    bool isFinished() const { return state_ == State::ended || state_ == State::failed || state_ == State::cancelled; }
    Point lastLocation_;
    std::size_t touchCount_ = 0;

private:
    friend class View;
    friend class Window;
    void fire();
    void dependencyResolved(GestureRecognizer& other);
    bool mayBegin();
    // Another recogniser of the same touches recognised its gesture first.
    void preventedBy(GestureRecognizer& other);
    // The other recognisers that see the current touches (set by the window when they begin).
    std::vector<std::weak_ptr<GestureRecognizer>> peers_;
    std::vector<Action> actions_;
    std::weak_ptr<View> view_;
    State state_ = State::possible;
    bool enabled_ = true;
    bool waitingForFailure_ = false;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> dependants_;
};

class PLATFORM_UI_API TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static std::shared_ptr<TapGestureRecognizer> create(Action action = {}) {
        return std::make_shared<TapGestureRecognizer>(std::move(action));
    }
    int numberOfTapsRequired = 1;
    // Fingers each tap is made with.
    std::size_t numberOfTouchesRequired = 1;

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    void reset() override;

    // How long the next tap of a multiple tap may take, and how far a tap may move.
    static constexpr double maximumTapInterval = 0.3;
    static constexpr double allowableMovement = 10;

private:
    int taps_ = 0;
    std::size_t mostTouches_ = 0;
    Point start_;
    std::uint64_t generation_ = 0;
};

// A finger moving across the view: begins once the touch has moved
// `minimumDistance`, changes with every move, ends when the finger lifts.
class PLATFORM_UI_API PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static std::shared_ptr<PanGestureRecognizer> create(Action action = {}) {
        return std::make_shared<PanGestureRecognizer>(std::move(action));
    }
    // The movement since the gesture began, in `view`'s coordinates (window coordinates when null).
    Point translationIn(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second, from the latest movement.
    Point velocityIn(const View* view) const;
    // A drag with more or fewer fingers than these does not begin.
    std::size_t minimumNumberOfTouches = 1;
    std::size_t maximumNumberOfTouches = static_cast<std::size_t>(-1);

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;

    static constexpr double minimumDistance = 10;

private:
    Point vectorIn(Point windowVector, const View* view) const;
    Point start_;
    Point current_;
    Point velocity_;
    double lastTime_ = 0;
};

// Two fingers moving apart or together: `scale` is the distance between them
// relative to the distance when the gesture began.
class PLATFORM_UI_API PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static std::shared_ptr<PinchGestureRecognizer> create(Action action = {}) {
        return std::make_shared<PinchGestureRecognizer>(std::move(action));
    }
    double scale = 1;
    // Scale factor per second.
    double velocity() const { return velocity_; }

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;

private:
    double startDistance_ = 0;
    double velocity_ = 0;
    double lastTime_ = 0;
};

// A finger held still for `minimumPressDuration`: begins then, changes as it
// moves, ends when it lifts. Moving too far before that fails it.
class PLATFORM_UI_API LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static std::shared_ptr<LongPressGestureRecognizer> create(Action action = {}) {
        return std::make_shared<LongPressGestureRecognizer>(std::move(action));
    }
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    void reset() override;

private:
    Point start_;
    std::uint64_t generation_ = 0;
};

// A quick stroke in one of the allowed directions, recognised when the finger
// lifts.
class PLATFORM_UI_API SwipeGestureRecognizer : public GestureRecognizer {
public:
    enum Direction : unsigned { right = 1, left = 2, up = 4, down = 8 };
    using GestureRecognizer::GestureRecognizer;
    static std::shared_ptr<SwipeGestureRecognizer> create(Action action = {}) {
        return std::make_shared<SwipeGestureRecognizer>(std::move(action));
    }
    // A combination of Direction bits.
    unsigned direction = right;

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

    // How far the stroke must go, and how long it may take.
    static constexpr double minimumDistance = 50;
    static constexpr double maximumDuration = 0.5;

private:
    Point start_;
    double startTime_ = 0;
};

}  // namespace ui
