#pragma once
// Runs the actions of every node on the run loop's clock. It wakes only when
// something discrete is due (an action ends, a block is reached), never at a
// frame rate, so long virtual-time runs cost nothing; readers of a node's
// values, hit tests and frames apply what is due first.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DispatchWorkItem;
}

namespace scene {
class Action;
class Node;
}  // namespace scene

namespace scene::detail {

// The progress of one action on one node.
class ActionRun {
public:
    virtual ~ActionRun() = default;
    // Advances to `t` seconds after the run began; true once the action is over.
    virtual bool advance(Node& node, double t) = 0;
    // Seconds after the run began of the next discrete event after `t`.
    virtual double nextEvent(double t) const = 0;

    static std::unique_ptr<ActionRun> make(const std::shared_ptr<Action>& action);
};

struct RunningAction {
    std::shared_ptr<Action> action;
    std::string key;
    std::function<void()> completion;
    double start = 0;
    std::unique_ptr<ActionRun> run;
    bool removed = false;
    bool stepped = false;
};

class ActionEngine {
public:
    static ActionEngine& shared();

    void start(Node& node, std::shared_ptr<RunningAction> running);
    // Brings every running action up to the clock's present.
    void applyDue();
    bool hasRunningActions();
    double now() const;

private:
    void scheduleWake();

    std::vector<std::weak_ptr<Node>> nodes_;
    std::shared_ptr<platform::DispatchWorkItem> wake_;
    double wakeAt_ = -1;
    bool applying_ = false;
    bool startPending_ = false;
    double lastApplied_ = -1;
};

}  // namespace scene::detail
