#pragma once
// Queues for running blocks: the main queue (the run loop's thread), serial
// queues of our own and the shared global queues. Delays are in seconds on the
// run loop's clock, so tests run them in virtual time.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Core/Export.h"

namespace platform {

namespace detail {
class QueueExecutor;
}

// A block that can be cancelled before it runs (debounces, pending retries). Safe to cancel on one thread while
// another performs it: a block already running finishes, one not yet started never runs.
class PLATFORM_CORE_API DispatchWorkItem final {
public:
    static std::shared_ptr<DispatchWorkItem> create(std::function<void()> block);
    explicit DispatchWorkItem(std::function<void()> block);
    DispatchWorkItem(const DispatchWorkItem&) = delete;
    DispatchWorkItem& operator=(const DispatchWorkItem&) = delete;

    void perform();
    // The block will not run and is released now.
    void cancel();
    bool isCancelled() const;

private:
    mutable std::mutex mutex_;
    std::function<void()> block_;
    bool cancelled_ = false;
};

class PLATFORM_CORE_API DispatchQueue final {
public:
    enum class QoS { background, utility, defaultQoS, userInitiated, userInteractive };

    static DispatchQueue& main();
    static DispatchQueue& global(QoS qos = QoS::defaultQoS);
    // A serial queue of our own; each call makes a new queue.
    static std::shared_ptr<DispatchQueue> makeSerial(const std::string& label);

    void async(std::function<void()> block);
    void asyncAfter(double seconds, std::function<void()> block);
    void asyncAfter(double seconds, std::shared_ptr<DispatchWorkItem> item);
    // Runs the block on this queue and waits for it. On the queue's own thread,
    // or on the main queue from the main thread, it runs at once. A background
    // queue runs it on the calling thread, once the blocks before it are done
    // and with the queue held for it, so what the block posts (a notification)
    // reaches observers on the caller's thread, as the phone platform does.
    void sync(const std::function<void()>& block);

    const std::string& label() const { return label_; }
    bool isMain() const { return !executor_; }
    // True while the calling thread runs a block of this queue.
    bool isCurrent() const;
    static bool isMainThread();

    // The end of the process, before its statics go: every background queue runs the blocks it holds and its
    // threads are joined, while the main queue's due blocks still run (a background block may wait for one).
    // Afterwards a block given to a background queue runs at once on the caller's thread. False when `seconds`
    // passed first, a block still running.
    static bool stopBackgroundQueues(double seconds);
    // True once stopBackgroundQueues has begun: long background work may end early.
    static bool backgroundQueuesStopping();

    DispatchQueue(std::string label, std::shared_ptr<detail::QueueExecutor> executor);
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

private:
    std::string label_;
    std::shared_ptr<detail::QueueExecutor> executor_;
};

}  // namespace platform
