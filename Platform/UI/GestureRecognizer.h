#pragma once
// Gesture recognisers attached to views: they see a view's touches before the
// view does and call their action when they recognise their gesture. This file
// has the base and the tap recogniser (single or multiple taps, optionally
// waiting for another recogniser to fail).

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/UI/Responder.h"

namespace ui {

class View;

class GestureRecognizer : public platform::Object {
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
    Point lastLocation_;

private:
    friend class View;
    void fire();
    void dependencyResolved(GestureRecognizer& other);
    std::vector<Action> actions_;
    std::weak_ptr<View> view_;
    State state_ = State::possible;
    bool enabled_ = true;
    bool waitingForFailure_ = false;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> dependants_;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static std::shared_ptr<TapGestureRecognizer> create(Action action = {}) {
        return std::make_shared<TapGestureRecognizer>(std::move(action));
    }
    int numberOfTapsRequired = 1;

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
    Point start_;
    std::uint64_t generation_ = 0;
};

}  // namespace ui
