#include "Platform/Dispatch/DispatchQueue.h"

#include <future>

#include "Platform/Dispatch/Scheduler.h"

namespace platform {

using detail::Scheduler;

std::shared_ptr<DispatchWorkItem> DispatchWorkItem::create(std::function<void()> block) {
    return std::make_shared<DispatchWorkItem>(std::move(block));
}

DispatchWorkItem::DispatchWorkItem(std::function<void()> block) : block_(std::move(block)) {}

void DispatchWorkItem::perform() {
    if (cancelled_ || !block_) return;
    auto block = block_;  // the block may cancel or release this item
    block();
}

void DispatchWorkItem::cancel() {
    cancelled_ = true;
    block_ = nullptr;
}

bool DispatchWorkItem::isCancelled() const { return cancelled_; }

DispatchQueue::DispatchQueue(std::string label, std::shared_ptr<detail::QueueExecutor> executor)
    : label_(std::move(label)), executor_(std::move(executor)) {}

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue* queue = new DispatchQueue("com.apple.main-thread", nullptr);
    return *queue;
}

DispatchQueue& DispatchQueue::global(QoS) {
    // One pool serves every quality of service: the app never relies on priorities.
    static DispatchQueue* queue =
        new DispatchQueue("global", std::make_shared<detail::QueueExecutor>(false));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(const std::string& label) {
    return std::make_shared<DispatchQueue>(label, std::make_shared<detail::QueueExecutor>(true));
}

void DispatchQueue::async(std::function<void()> block) {
    auto& scheduler = Scheduler::shared();
    if (executor_ && !scheduler.isVirtual()) {
        executor_->submit(std::move(block));
        return;
    }
    scheduler.schedule(scheduler.clockNow(), std::move(block), executor_);
}

void DispatchQueue::asyncAfter(double seconds, std::function<void()> block) {
    auto& scheduler = Scheduler::shared();
    scheduler.schedule(scheduler.clockNow() + std::max(0.0, seconds), std::move(block), executor_);
}

void DispatchQueue::asyncAfter(double seconds, std::shared_ptr<DispatchWorkItem> item) {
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
        scheduler.schedule(scheduler.clockNow(), [&] {
            block();
            done.set_value();
        });
        done.get_future().wait();
        return;
    }
    if (executor_->isCurrent() || scheduler.isVirtual()) {
        executor_->runInline(block);
        return;
    }
    std::promise<void> done;
    executor_->submit([&] {
        block();
        done.set_value();
    });
    done.get_future().wait();
}

bool DispatchQueue::isCurrent() const {
    if (!executor_) return isMainThread();
    return executor_->isCurrent();
}

bool DispatchQueue::isMainThread() {
    return std::this_thread::get_id() == Scheduler::shared().mainThread() &&
           !detail::QueueExecutor::anyCurrent();
}

}  // namespace platform
