/*
 * Builds actions and plays them on nodes. An Action only describes a change; each time it is
 * started, an ActionRun holds the progress, so one action can play several times at once. TimedRun
 * turns elapsed time into a position on the action's natural timeline, and its subclasses step
 * leaves, sequences, groups and repeats, the composites making runs for their children. The engine
 * applies all running actions for the current instant, then collects completions and calls them
 * last. Wake-ups are set for events such as an end or the start of a child, not for frames: values
 * in between are worked out whenever applyDue is called.
 */
#include "Platform/Scene/Action.h"

#include <algorithm>
#include <cmath>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/ActionEngine.h"
#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

namespace {

// Serves both as the length of an endless repeat and as the answer "no further event" when looking
// for the next wake-up.
constexpr double infinity = std::numeric_limits<double>::infinity();
// Wake-ups land on the due instant, but sums of durations and differences of
// large clock readings are not exact in binary: an event within a
// microsecond counts as reached.
constexpr double epsilon = 1e-6;

double ease(Action::TimingMode mode, double p) {
    p = std::clamp(p, 0.0, 1.0);
    switch (mode) {
    case Action::TimingMode::linear: return p;
    case Action::TimingMode::easeIn: return p * p;
    case Action::TimingMode::easeOut: return 1 - (1 - p) * (1 - p);
    case Action::TimingMode::easeInEaseOut: return p * p * (3 - 2 * p);
    }
    return p;
}

// The outer progress at which the eased progress reaches `target` (monotonic, so bisection).
double inverseEase(Action::TimingMode mode, double target) {
    if (mode == Action::TimingMode::linear) return target;
    // The eased value at hi is never below the target, so returning hi avoids a wake-up just
    // before the event. For easeIn and a target of 0.25 the halves close in on 0.5.
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        (ease(mode, mid) < target ? lo : hi) = mid;
    }
    return hi;
}

std::shared_ptr<Action> make(Action::Kind kind, double duration) {
    auto action = std::make_shared<Action>(kind);
    action->setDuration(duration);
    return action;
}

}  // namespace

// Builds runs and reads the private fields of an action (declared a friend).
struct ActionRunFactory {
    static std::unique_ptr<detail::ActionRun> make(const std::shared_ptr<Action>& action);
    static const Vector3& vector(const Action& a) { return a.vector_; }
    static float scalar(const Action& a) { return a.scalar_; }
    static int count(const Action& a) { return a.count_; }
    static const std::vector<std::shared_ptr<Action>>& children(const Action& a) { return a.children_; }
    static const Action::Block& block(const Action& a) { return a.block_; }
    static const Action::CustomBlock& customBlock(const Action& a) { return a.customBlock_; }
    static platform::DispatchQueue* queue(const Action& a) { return a.queue_; }
    static double naturalDuration(const Action& a);
};

// The length before any stretching of this action itself; children count with their own, possibly
// stretched, durations. Children of 1 and 2 seconds give 3 as a sequence and 2 as a group; a 2
// second child repeated 3 times gives 6.
double ActionRunFactory::naturalDuration(const Action& a) {
    switch (a.kind_) {
    case Action::Kind::sequence: {
        double sum = 0;
        for (const auto& c : a.children_) sum += c->duration();
        return sum;
    }
    case Action::Kind::group: {
        double longest = 0;
        for (const auto& c : a.children_) longest = std::max(longest, c->duration());
        return longest;
    }
    case Action::Kind::repeat: return a.children_.empty() ? 0 : a.children_[0]->duration() * a.count_;
    case Action::Kind::repeatForever: return infinity;
    case Action::Kind::block:
    case Action::Kind::queueBlock: return 0;
    default: return a.duration_;
    }
}

std::shared_ptr<Action> Action::moveBy(const Vector3& delta, double duration) {
    auto a = make(Kind::moveBy, duration);
    a->vector_ = delta;
    return a;
}

std::shared_ptr<Action> Action::moveTo(const Vector3& position, double duration) {
    auto a = make(Kind::moveTo, duration);
    a->vector_ = position;
    return a;
}

std::shared_ptr<Action> Action::rotateBy(float angle, const Vector3& axis, double duration) {
    auto a = make(Kind::rotateBy, duration);
    a->scalar_ = angle;
    a->vector_ = axis;
    return a;
}

std::shared_ptr<Action> Action::scaleBy(float factor, double duration) {
    auto a = make(Kind::scaleBy, duration);
    a->scalar_ = factor;
    return a;
}

std::shared_ptr<Action> Action::scaleTo(float scale, double duration) {
    auto a = make(Kind::scaleTo, duration);
    a->scalar_ = scale;
    return a;
}

std::shared_ptr<Action> Action::fadeIn(double duration) { return fadeOpacityTo(1.0, duration); }

std::shared_ptr<Action> Action::fadeOut(double duration) { return fadeOpacityTo(0.0, duration); }

std::shared_ptr<Action> Action::fadeOpacityTo(double opacity, double duration) {
    auto a = make(Kind::fadeTo, duration);
    a->scalar_ = static_cast<float>(opacity);
    return a;
}

std::shared_ptr<Action> Action::wait(double duration) { return make(Kind::wait, duration); }

std::shared_ptr<Action> Action::run(Block block) {
    auto a = make(Kind::block, 0);
    a->block_ = std::move(block);
    return a;
}

std::shared_ptr<Action> Action::run(Block block, platform::DispatchQueue& queue) {
    auto a = make(Kind::queueBlock, 0);
    a->block_ = std::move(block);
    // Only the address is kept, so the queue must outlive the action and its runs.
    a->queue_ = &queue;
    return a;
}

std::shared_ptr<Action> Action::customAction(double duration, CustomBlock block) {
    auto a = make(Kind::custom, duration);
    a->customBlock_ = std::move(block);
    return a;
}

std::shared_ptr<Action> Action::sequence(std::vector<std::shared_ptr<Action>> actions) {
    // Dropping null entries here lets the runs and duration() use the children without checking
    // them.
    std::erase(actions, nullptr);
    auto a = std::make_shared<Action>(Kind::sequence);
    a->children_ = std::move(actions);
    return a;
}

std::shared_ptr<Action> Action::group(std::vector<std::shared_ptr<Action>> actions) {
    std::erase(actions, nullptr);
    auto a = std::make_shared<Action>(Kind::group);
    a->children_ = std::move(actions);
    return a;
}

std::shared_ptr<Action> Action::repeat(const std::shared_ptr<Action>& action, int count) {
    auto a = std::make_shared<Action>(Kind::repeat);
    // Without an action the repeat has no children, and its run is over at its first step.
    if (action) a->children_ = {action};
    a->count_ = std::max(0, count);
    return a;
}

std::shared_ptr<Action> Action::repeatForever(const std::shared_ptr<Action>& action) {
    auto a = std::make_shared<Action>(Kind::repeatForever);
    if (action) a->children_ = {action};
    return a;
}

// A composite without a set duration is measured from its children at each call, so a change to a
// child's duration shows here.
double Action::duration() const {
    if (durationSet_) return duration_;
    return ActionRunFactory::naturalDuration(*this);
}

void Action::setDuration(double seconds) {
    // Blocks take no time and an endless repeat has no end to stretch, so a duration means nothing
    // for them and is ignored.
    if (kind_ == Kind::block || kind_ == Kind::queueBlock || kind_ == Kind::repeatForever) return;
    // Negative, infinite and NaN values all become 0, which keeps the time mapping of the runs
    // finite.
    duration_ = std::max(0.0, std::isfinite(seconds) ? seconds : 0.0);
    // Leaves keep their duration as their own length; composites stretch.
    durationSet_ = kind_ == Kind::sequence || kind_ == Kind::group || kind_ == Kind::repeat;
}

// Copies every setting, then inverts what can be inverted. Kinds that aim at an absolute value,
// such as moveTo or fadeTo, and waits and blocks come back with the same effect, since the action
// does not know the value it started from.
std::shared_ptr<Action> Action::reversed() const {
    auto a = std::make_shared<Action>(kind_);
    a->vector_ = vector_;
    a->scalar_ = scalar_;
    a->duration_ = duration_;
    a->durationSet_ = durationSet_;
    a->count_ = count_;
    a->block_ = block_;
    a->customBlock_ = customBlock_;
    a->queue_ = queue_;
    // Played backwards, a slow start becomes a slow end, so the two one-sided modes swap; the
    // others are symmetric.
    switch (timingMode_) {
    case TimingMode::easeIn: a->timingMode_ = TimingMode::easeOut; break;
    case TimingMode::easeOut: a->timingMode_ = TimingMode::easeIn; break;
    default: a->timingMode_ = timingMode_; break;
    }
    switch (kind_) {
    case Kind::moveBy: a->vector_ = -vector_; break;
    case Kind::rotateBy: a->scalar_ = -scalar_; break;
    // A factor of 2 becomes 0.5. Zero has no inverse and stays 0 instead of dividing by it.
    case Kind::scaleBy: a->scalar_ = scalar_ != 0 ? 1.0f / scalar_ : 0.0f; break;
    case Kind::sequence:
        a->children_.clear();
        // Both the order and each child are reversed: A then B becomes reversed B, then reversed
        // A.
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) a->children_.push_back((*it)->reversed());
        break;
    case Kind::group:
    case Kind::repeat:
    case Kind::repeatForever:
        a->children_.clear();
        for (const auto& c : children_) a->children_.push_back(c->reversed());
        break;
    default: break;
    }
    return a;
}

namespace {

using detail::ActionRun;

// Maps a run's outer time through the action's duration and timing mode onto
// its natural timeline.
class TimedRun : public ActionRun {
public:
    // Durations and timing mode are read once, so changing them on the action later leaves this
    // run's own mapping as it was.
    explicit TimedRun(std::shared_ptr<Action> action)
        : action_(std::move(action)),
          outer_(action_->duration()),
          natural_(ActionRunFactory::naturalDuration(*action_)),
          mode_(action_->timingMode()) {}

    // The time t counts from this run's start. A sequence 4 seconds long by nature but set to 2
    // seconds, with linear timing, stands at tau = 2 when t = 1. Once over, further calls return
    // true without stepping again.
    bool advance(Node& node, double t) final {
        if (finished_) return true;
        double tau;
        // An endless timeline has no fraction to ease or stretch, so time passes through
        // unchanged.
        if (!std::isfinite(natural_)) {
            tau = t;
        } else if (outer_ <= 0) {
            // Nothing to spread over time: the whole natural timeline is played in one step.
            tau = natural_;
        } else {
            tau = natural_ * ease(mode_, t / outer_);
            // Snaps to the exact end, so rounding in the division cannot leave the last step a
            // little short.
            if (t + epsilon >= outer_) tau = natural_;
        }
        finished_ = step(node, tau);
        return finished_;
    }

    // The inverse of the mapping in advance: finds the next event on the natural timeline and
    // turns it back into outer time. With a natural length of 4, a duration of 2 and an event at
    // 3, the answer is 1.5 for linear timing and about 1.73 for easeIn.
    double nextEvent(double t) const final {
        if (finished_) return infinity;
        double inner;
        if (!std::isfinite(natural_)) return innerNextEvent(t);
        if (outer_ <= 0) return 0;
        double tau = natural_ * ease(mode_, t / outer_);
        inner = innerNextEvent(tau);
        if (!std::isfinite(inner)) return infinity;
        // Guards the division below, as a timeline of length zero has no fractions.
        if (natural_ <= 0) return outer_;
        return outer_ * inverseEase(mode_, std::min(1.0, inner / natural_));
    }

protected:
    // Advances to `tau` on the natural timeline; true once over.
    virtual bool step(Node& node, double tau) = 0;
    // The next instant on the natural timeline that needs a step, or infinity when there is none.
    // It must not change the run, as it is asked again each time a wake-up is planned.
    virtual double innerNextEvent(double tau) const = 0;
    double natural() const { return natural_; }
    const Action& action() const { return *action_; }

private:
    // Must stay the first member: the initialisers of the ones below read the action through it.
    std::shared_ptr<Action> action_;
    double outer_;
    double natural_;
    Action::TimingMode mode_;
    bool finished_ = false;
};

class LeafRun final : public TimedRun {
public:
    using TimedRun::TimedRun;

protected:
    // Relative kinds apply only the share gained since the last step, so changes made by other
    // actions in between survive. Moving by 10 while progress goes from 0.25 to 0.75 adds 5.
    // Absolute kinds blend from the value found at the first step and overwrite what others did to
    // it.
    bool step(Node& node, double tau) override {
        const Action& a = action();
        const double n = natural();
        const bool done = tau + epsilon >= n;
        // A finished action lands exactly on its end value.
        const double p = done || n <= 0 ? 1.0 : std::clamp(tau / n, 0.0, 1.0);
        // Taken at the first step, not when the run is made, so a moveTo late in a sequence starts
        // from where the earlier children left the node.
        if (!started_) {
            started_ = true;
            startVector_ = a.kind() == Action::Kind::moveTo ? node.position() : node.scale();
            startOpacity_ = node.opacity();
        }
        const auto fp = static_cast<float>(p);
        const auto dp = static_cast<float>(p - last_);
        switch (a.kind()) {
        case Action::Kind::moveBy:
            if (dp != 0) node.setPosition(node.position() + ActionRunFactory::vector(a) * dp);
            break;
        case Action::Kind::moveTo:
            node.setPosition(startVector_ + (ActionRunFactory::vector(a) - startVector_) * fp);
            break;
        case Action::Kind::rotateBy:
            if (dp != 0) {
                auto turn = Quaternion::fromAxisAngle(ActionRunFactory::vector(a), ActionRunFactory::scalar(a) * dp);
                // Normalising keeps rounding errors of many small turns from building up in the
                // orientation.
                node.setOrientation((node.orientation() * turn).normalized());
            }
            break;
        case Action::Kind::scaleBy: {
            // Factors relative to where this run has got so far, so other
            // actions' changes in between are kept.
            const float f = ActionRunFactory::scalar(a);
            // With a factor of 3, going from 0 to half way multiplies by 2 / 1 and the second half
            // by 3 / 2, which makes 3 in all. A zero before cannot be divided by, so that step is
            // skipped.
            const float before = 1 + (f - 1) * static_cast<float>(last_);
            const float after = 1 + (f - 1) * fp;
            if (before != 0 && dp != 0) node.setScale(node.scale() * (after / before));
            break;
        }
        case Action::Kind::scaleTo: {
            const float s = ActionRunFactory::scalar(a);
            node.setScale(startVector_ + (Vector3{s, s, s} - startVector_) * fp);
            break;
        }
        case Action::Kind::fadeTo:
            node.setOpacity(startOpacity_ + (ActionRunFactory::scalar(a) - startOpacity_) * p);
            break;
        case Action::Kind::custom:
            // The block gets the time on the eased timeline, and exactly the full length on its
            // last call.
            if (const auto& block = ActionRunFactory::customBlock(a)) block(node, done ? n : std::min(tau, n));
            break;
        case Action::Kind::block:
            if (!fired_) {
                fired_ = true;
                if (const auto& block = ActionRunFactory::block(a)) block(node);
            }
            break;
        case Action::Kind::queueBlock:
            if (!fired_) {
                fired_ = true;
                // The block and a weak reference to the node are copied into the queued call,
                // because both the run and the node may be gone when it is executed; without the
                // node the block is skipped.
                auto block = ActionRunFactory::block(a);
                auto* queue = ActionRunFactory::queue(a);
                auto weak = std::weak_ptr<Node>(std::static_pointer_cast<Node>(node.weak_from_this().lock()));
                if (block && queue) {
                    queue->async([block, weak] {
                        if (auto strong = weak.lock()) block(*strong);
                    });
                }
            }
            break;
        default: break;
        }
        last_ = p;
        return done;
    }

    // The end is the one event of a leaf; the steps before it need no wake-up of their own.
    double innerNextEvent(double tau) const override { return tau + epsilon < natural() ? natural() : infinity; }

private:
    bool started_ = false;
    bool fired_ = false;
    double last_ = 0;
    Vector3 startVector_;
    double startOpacity_ = 1;
};

class SequenceRun final : public TimedRun {
public:
    using TimedRun::TimedRun;

protected:
    // One late step can pass through several children in order. With children of 1 and 2 seconds
    // and tau = 2.5, the first is advanced to its end and the second is then created and advanced
    // to 1.5.
    bool step(Node& node, double tau) override {
        const auto& children = ActionRunFactory::children(action());
        while (index_ < children.size()) {
            // A child may finish ahead of its duration, as a stretched group of plain blocks does;
            // the next one still waits for its offset.
            if (tau + epsilon < offset_) return false;
            if (!current_) current_ = ActionRun::make(children[index_]);
            if (!current_->advance(node, tau - offset_)) return false;
            // Adds the planned duration, not the time actually reached, so a late wake-up does not
            // push back the children that follow.
            offset_ += children[index_]->duration();
            current_.reset();
            ++index_;
        }
        return true;
    }

    double innerNextEvent(double tau) const override {
        const auto& children = ActionRunFactory::children(action());
        if (index_ >= children.size()) return infinity;
        // Between children the next event is the start of the one at index_.
        if (!current_) return offset_;
        return offset_ + current_->nextEvent(tau - offset_);
    }

private:
    std::size_t index_ = 0;
    double offset_ = 0;
    std::unique_ptr<ActionRun> current_;
};

class GroupRun final : public TimedRun {
public:
    using TimedRun::TimedRun;

protected:
    bool step(Node& node, double tau) override {
        const auto& children = ActionRunFactory::children(action());
        // Runs are made at the first step and kept in the order of the children, so index i means
        // the same child in runs_ and done_.
        if (runs_.empty() && !children.empty()) {
            for (const auto& c : children) runs_.push_back(ActionRun::make(c));
            done_.assign(children.size(), false);
        }
        bool all = true;
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            // Each unfinished child is advanced even when an earlier one is still going; finished
            // ones are left alone. An empty group is over at once.
            if (!done_[i]) done_[i] = runs_[i]->advance(node, tau);
            all = all && done_[i];
        }
        return all;
    }

    double innerNextEvent(double tau) const override {
        double next = infinity;
        // Before the first step a group with children is due immediately.
        if (runs_.empty()) return ActionRunFactory::children(action()).empty() ? infinity : 0;
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            if (!done_[i]) next = std::min(next, runs_[i]->nextEvent(tau));
        }
        return next;
    }

private:
    std::vector<std::unique_ptr<ActionRun>> runs_;
    std::vector<bool> done_;
};

class RepeatRun final : public TimedRun {
public:
    RepeatRun(std::shared_ptr<Action> action, bool forever) : TimedRun(std::move(action)), forever_(forever) {}

protected:
    // Round i begins at i times the child's length. With a length of 2 and tau = 5, rounds 0 and 1
    // are finished and round 2 is advanced to 1. Each round gets a new run, so start values are
    // read again.
    bool step(Node& node, double tau) override {
        const auto& children = ActionRunFactory::children(action());
        if (children.empty()) return true;
        const int count = ActionRunFactory::count(action());
        const double length = children[0]->duration();
        if (!forever_ && iteration_ >= count) return true;
        // A repeat of something without length would never let time move on:
        // it runs one round per step instead.
        int rounds = 0;
        while (forever_ || iteration_ < count) {
            if (!current_) current_ = ActionRun::make(children[0]);
            if (!current_->advance(node, tau - iteration_ * length)) return false;
            current_.reset();
            ++iteration_;
            // With a limited count, rounds without length all run in this one step; only the
            // endless repeat stops after one.
            if (length <= 0 && ++rounds >= 1 && forever_) return false;
        }
        return true;
    }

    double innerNextEvent(double tau) const override {
        const auto& children = ActionRunFactory::children(action());
        if (children.empty()) return infinity;
        const double length = children[0]->duration();
        // An endless repeat of something without length asks for no wake-up after its first round.
        // Its next round would be due at once, again and again, and the run loop would never rest.
        if (!current_) return length <= 0 && forever_ && iteration_ > 0 ? infinity : iteration_ * length;
        return iteration_ * length + current_->nextEvent(tau - iteration_ * length);
    }

private:
    bool forever_;
    int iteration_ = 0;
    std::unique_ptr<ActionRun> current_;
};

}  // namespace

std::unique_ptr<detail::ActionRun> ActionRunFactory::make(const std::shared_ptr<Action>& action) {
    switch (action->kind()) {
    case Action::Kind::sequence: return std::make_unique<SequenceRun>(action);
    case Action::Kind::group: return std::make_unique<GroupRun>(action);
    case Action::Kind::repeat: return std::make_unique<RepeatRun>(action, false);
    case Action::Kind::repeatForever: return std::make_unique<RepeatRun>(action, true);
    // Everything that is not a composite, including wait, which changes nothing on the node and
    // only takes time.
    default: return std::make_unique<LeafRun>(action);
    }
}

namespace detail {

std::unique_ptr<ActionRun> ActionRun::make(const std::shared_ptr<Action>& action) {
    return ActionRunFactory::make(action);
}

ActionEngine& ActionEngine::shared() {
    static ActionEngine engine;
    return engine;
}

// Also drops nodes that are gone or have no actions left, so the answer rests on live nodes only.
bool ActionEngine::hasRunningActions() {
    std::erase_if(nodes_, [](const std::weak_ptr<Node>& weak) {
        auto node = weak.lock();
        return !node || !node->hasActions();
    });
    return !nodes_.empty();
}

double ActionEngine::now() const { return platform::Scheduler::shared().clockNow(); }

void ActionEngine::start(Node& node, std::shared_ptr<RunningAction> running) {
    // Only nodes made by Node::create (owned by a shared pointer) run actions.
    auto self = std::static_pointer_cast<Node>(node.weak_from_this().lock());
    if (!self) return;
    running->start = now();
    running->run = ActionRun::make(running->action);
    bool known = false;
    // A node is listed once, however many actions it runs; listed twice, its actions would be
    // stepped twice in one pass.
    for (const auto& weak : nodes_) {
        if (weak.lock() == self) known = true;
    }
    if (!known) nodes_.push_back(self);
    node.runningActionsToChange().push_back(std::move(running));
    // Lets the next applyDue go ahead even if the clock still shows the instant applied last.
    startPending_ = true;
    detail::contentChanged();
    // The first step happens on a later turn of the run loop, never inside runAction.
    if (!applying_) scheduleWake();
}

void ActionEngine::applyDue() {
    // Calls made from within a step, for example by a block, return here, so a run is never
    // advanced while it is already advancing.
    if (applying_ || nodes_.empty()) return;
    const double t = now();
    // Readers call this often; within one instant there is nothing new to do.
    if (t == lastApplied_ && !startPending_) return;
    lastApplied_ = t;
    startPending_ = false;
    applying_ = true;
    std::vector<std::function<void()>> completions;
    // Blocks may start or remove actions while this loop runs, so it walks copies of the node list
    // and of each node's actions. An action started meanwhile waits for a later pass.
    auto nodes = nodes_;
    for (const auto& weak : nodes) {
        auto node = weak.lock();
        if (!node) continue;
        auto actions = node->runningActions();
        for (const auto& running : actions) {
            // A block run earlier in this pass may have removed this action after the copy was
            // made.
            if (running->removed) continue;
            running->stepped = true;
            const bool done = running->run->advance(*node, t - running->start);
            // Checked again because the action's own block may have removed it; its completion is
            // then not called.
            if (done && !running->removed) {
                running->removed = true;
                std::erase(node->runningActionsToChange(), running);
                if (running->completion) completions.push_back(std::move(running->completion));
            }
        }
    }
    std::erase_if(nodes_, [](const std::weak_ptr<Node>& weak) {
        auto node = weak.lock();
        return !node || !node->hasActions();
    });
    detail::contentChanged();
    applying_ = false;
    // Called after all nodes are up to date and applying_ is cleared, so a completion sees the
    // finished state and can start new actions with a wake-up of their own.
    for (auto& completion : completions) completion();
    scheduleWake();
}

// Looks for the earliest event among all running actions and replaces the planned wake-up with one
// for that instant.
void ActionEngine::scheduleWake() {
    double next = infinity;
    const double t = now();
    for (const auto& weak : nodes_) {
        auto node = weak.lock();
        if (!node) continue;
        for (const auto& running : node->runningActions()) {
            if (running->removed) continue;
            // An action's first step comes on the turn after it was started, so
            // absolute actions start from the value they find then.
            if (!running->stepped) next = t;
            next = std::min(next, running->start + running->run->nextEvent(t - running->start));
        }
    }
    // With nothing left to wait for, the old wake-up is cancelled and -1 marks that none is
    // planned.
    if (!std::isfinite(next)) {
        if (wake_) wake_->cancel();
        wake_.reset();
        wakeAt_ = -1;
        return;
    }
    // An overdue event is taken as due now: at clock 10 an event at 9.5 gives a delay of 0, not a
    // negative one.
    next = std::max(next, t);
    if (wake_) wake_->cancel();
    wakeAt_ = next;
    wake_ = platform::DispatchWorkItem::create([this] {
        // Cleared before applying, so that scheduleWake at the end of applyDue plans a new wake-up
        // instead of cancelling the one now running.
        wake_.reset();
        wakeAt_ = -1;
        applyDue();
    });
    platform::DispatchQueue::main().asyncAfter(next - t, wake_);
}

}  // namespace detail

}  // namespace scene
