/*
 * Puts a timer on the shared scheduler one task at a time: each task holds a shared reference to
 * the timer, and a repeating timer arms its next task before its block runs. Invalidating cancels
 * the pending task and drops the block, so the timer no longer keeps itself alive.
 */
#include "Platform/Dispatch/Timer.h"

#include "Platform/Dispatch/Scheduler.h"

namespace platform {

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(block));
    timer->arm(Scheduler::shared().clockNow() + timer->interval_);
    return timer;
}

Timer::Timer(double interval, bool repeats, Block block)
    // The phone platform treats intervals at or below zero as 0.1 ms for repeating timers.
    : interval_(interval > 0 ? interval : (repeats ? 0.0001 : 0)), repeats_(repeats), block_(std::move(block)) {}

Timer::~Timer() = default;

void Timer::arm(double due) {
    auto self = std::static_pointer_cast<Timer>(shared_from_this());
    task_ = Scheduler::shared().schedule(due, [self, due] {
        self->task_ = 0;
        if (!self->valid_) return;
        if (self->repeats_) {
            double now = Scheduler::shared().clockNow();
            double next = due + self->interval_;
            if (next <= now) next = now + self->interval_;  // late: skip the missed fires
            self->arm(next);
        }
        // Called through a copy because the block may invalidate the timer, which empties block_
        // while it runs.
        auto block = self->block_;
        if (block) block(*self);
        if (!self->repeats_) self->invalidate();
    });
}

void Timer::fire() {
    if (!valid_) return;
    // Cancelling the pending task in invalidate may release the last other reference to this
    // timer.
    auto keepAlive = shared_from_this();
    auto block = block_;
    if (block) block(*this);
    if (!repeats_) invalidate();
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    if (task_) {
        auto task = task_;
        task_ = 0;
        Scheduler::shared().cancel(task);  // drops the scheduler's reference to us
    }
    block_ = nullptr;
}

}  // namespace platform
