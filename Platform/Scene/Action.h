#pragma once
// An animation that a node runs: it changes the node's model values (position,
// orientation, scale, opacity) over time on the run loop's clock, so tests
// drive it in virtual time. Actions are descriptions: one action may run on
// many nodes at once, each run keeping its own progress. Relative actions
// (move by, rotate by, scale by) running together on one node add up; absolute
// ones (move to, scale to, fades) start from the value they find. Not for UI
// views: those animate through ui::View.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/Scene/Math.h"
#include "Platform/UI/App/Export.h"

namespace platform {
class DispatchQueue;
}

namespace scene {

class Node;

class PLATFORM_UI_API Action final : public platform::Object {
public:
    enum class TimingMode { linear, easeIn, easeOut, easeInEaseOut };
    using Block = std::function<void(Node& node)>;
    using CustomBlock = std::function<void(Node& node, double elapsedSeconds)>;

    static std::shared_ptr<Action> moveBy(const Vector3& delta, double duration);
    static std::shared_ptr<Action> moveTo(const Vector3& position, double duration);
    // Turns about an axis of the parent's space (relative to the current orientation).
    static std::shared_ptr<Action> rotateBy(float angle, const Vector3& axis, double duration);
    static std::shared_ptr<Action> scaleBy(float factor, double duration);
    static std::shared_ptr<Action> scaleTo(float scale, double duration);
    static std::shared_ptr<Action> fadeIn(double duration);
    static std::shared_ptr<Action> fadeOut(double duration);
    static std::shared_ptr<Action> fadeOpacityTo(double opacity, double duration);
    static std::shared_ptr<Action> wait(double duration);
    // Calls the block inside the action processing, when the action is reached.
    static std::shared_ptr<Action> run(Block block);
    // Posts the block to the queue when the action is reached; the action does
    // not wait for it.
    static std::shared_ptr<Action> run(Block block, platform::DispatchQueue& queue);
    // Calls the block on every step with the seconds elapsed (the duration on the last).
    static std::shared_ptr<Action> customAction(double duration, CustomBlock block);
    static std::shared_ptr<Action> sequence(std::vector<std::shared_ptr<Action>> actions);
    static std::shared_ptr<Action> group(std::vector<std::shared_ptr<Action>> actions);
    static std::shared_ptr<Action> repeat(const std::shared_ptr<Action>& action, int count);
    static std::shared_ptr<Action> repeatForever(const std::shared_ptr<Action>& action);

    // The action that undoes this one; absolute actions, waits and blocks reverse to themselves.
    std::shared_ptr<Action> reversed() const;

    // Seconds; a sequence's is the sum of its parts, a group's the longest part,
    // a forever repeat's infinite. Setting it stretches the action's timeline.
    double duration() const;
    void setDuration(double seconds);
    TimingMode timingMode() const { return timingMode_; }
    void setTimingMode(TimingMode mode) { timingMode_ = mode; }

    enum class Kind {
        moveBy,
        moveTo,
        rotateBy,
        scaleBy,
        scaleTo,
        fadeTo,
        wait,
        block,
        queueBlock,
        custom,
        sequence,
        group,
        repeat,
        repeatForever
    };
    Kind kind() const { return kind_; }

    explicit Action(Kind kind) : kind_(kind) {}

private:
    friend struct ActionRunFactory;
    Kind kind_;
    Vector3 vector_;
    float scalar_ = 0;
    double duration_ = 0;
    bool durationSet_ = false;
    int count_ = 0;
    TimingMode timingMode_ = TimingMode::linear;
    Block block_;
    CustomBlock customBlock_;
    platform::DispatchQueue* queue_ = nullptr;
    std::vector<std::shared_ptr<Action>> children_;
};

}  // namespace scene
