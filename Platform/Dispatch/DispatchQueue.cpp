/*
 * Routes blocks either to the run loop's scheduler or to a background executor; a queue with a
 * null executor is the main queue. Delayed blocks go through the scheduler's clock, which lets
 * virtual time drive them, while undelayed background blocks skip it in real time. A work item
 * guards its block and its cancelled flag with a mutex, and lets go of that mutex before the block
 * runs or is destroyed.
 */
#include "Platform/Dispatch/DispatchQueue.h"

#include <future>

#include "Platform/Dispatch/Scheduler.h"

namespace platform {

std::shared_ptr<DispatchWorkItem> DispatchWorkItem::create(std::function<void()> block) {
    return std::make_shared<DispatchWorkItem>(std::move(block));
}

DispatchWorkItem::DispatchWorkItem(std::function<void()> block) : block_(std::move(block)) {}

void DispatchWorkItem::perform() {
    std::function<void()> block;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || !block_) return;
        block = block_;  // the block may cancel or release this item
    }
    block();
}

void DispatchWorkItem::cancel() {
    std::function<void()> released;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        released.swap(block_);
    }
    // What the block captured goes here, outside the lock: it may hold this item.
}

bool DispatchWorkItem::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

DispatchQueue::DispatchQueue(std::string label, std::shared_ptr<detail::QueueExecutor> executor)
    : label_(std::move(label)), executor_(std::move(executor)) {}

DispatchQueue& DispatchQueue::main() {
    // Never deleted, so the queue stays usable while other statics are being destroyed at exit.
    static DispatchQueue* queue = new DispatchQueue("com.apple.main-thread", nullptr);
    return *queue;
}

DispatchQueue& DispatchQueue::global(QoS) {
    // One pool serves every quality of service: the app never relies on priorities.
    static DispatchQueue* queue = new DispatchQueue("global", std::make_shared<detail::QueueExecutor>(false));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(const std::string& label) {
    return std::make_shared<DispatchQueue>(label, std::make_shared<detail::QueueExecutor>(true));
}

void DispatchQueue::async(std::function<void()> block) {
    auto& scheduler = Scheduler::shared();
    // Under virtual time background blocks take the scheduler too, with the executor passed along,
    // so they keep their place among the timed blocks.
    if (executor_ && !scheduler.isVirtual()) {
        executor_->submit(std::move(block));
        return;
    }
    scheduler.schedule(scheduler.clockNow(), std::move(block), executor_);
}

void DispatchQueue::asyncAfter(double seconds, std::function<void()> block) {
    auto& scheduler = Scheduler::shared();
    // A negative delay counts as zero: -2 seconds means due now.
    scheduler.schedule(scheduler.clockNow() + std::max(0.0, seconds), std::move(block), executor_);
}

void DispatchQueue::asyncAfter(double seconds, std::shared_ptr<DispatchWorkItem> item) {
    // The closure shares ownership, so the item lives until its time comes even if the caller
    // drops it. A cancelled item still comes due, but perform() then does nothing.
    asyncAfter(seconds, [item = std::move(item)] { item->perform(); });
}

void DispatchQueue::sync(const std::function<void()>& block) {
    auto& scheduler = Scheduler::shared();
    if (!executor_) {
        if (isMainThread()) {
            block();
            return;
        }
        std::promise<void> done;
        // Capturing by reference is sound because the caller's frame stays until done is set.
        scheduler.schedule(scheduler.clockNow(), [&] {
            block();
            done.set_value();
        });
        done.get_future().wait();
        return;
    }
    // On the queue's own thread, waiting for the worker would mean waiting for itself. A queue
    // that is not serial has no order to hold, so the block needs no turn there.
    if (executor_->isCurrent() || scheduler.isVirtual() || !executor_->serial()) {
        executor_->runInline(block);
        return;
    }
    // The queue's worker reaches this point in its order and waits there while the caller runs the block.
    std::promise<void> reached;
    std::promise<void> finished;
    // The worker's closure gets its own copy of the shared future, so its wait does not depend on
    // the caller's promise object staying alive.
    std::shared_future<void> finishedFuture = finished.get_future().share();
    executor_->submit([&reached, finishedFuture] {
        reached.set_value();
        finishedFuture.wait();
    });
    reached.get_future().wait();
    // Releasing in a destructor frees the worker even when the block throws; otherwise it would
    // wait forever and the queue would stall.
    struct Release {
        std::promise<void>& finished;
        ~Release() { finished.set_value(); }
    } release{finished};
    executor_->runInline(block);
}

bool DispatchQueue::isCurrent() const {
    if (!executor_) return isMainThread();
    return executor_->isCurrent();
}

bool DispatchQueue::stopBackgroundQueues(double seconds) {
    auto& scheduler = Scheduler::shared();
    // The callback lets the main queue's due blocks run during the stop, so a background block
    // waiting in main().sync can finish.
    return detail::QueueExecutor::stopAll([&scheduler] { scheduler.runDue(scheduler.clockNow()); }, seconds);
}

bool DispatchQueue::backgroundQueuesStopping() { return detail::QueueExecutor::stopping(); }

bool DispatchQueue::isMainThread() {
    // The thread id alone does not decide: sync can run a background queue's block on the main
    // thread.
    return std::this_thread::get_id() == Scheduler::shared().mainThread() && !detail::QueueExecutor::anyCurrent();
}

}  // namespace platform
