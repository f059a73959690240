#pragma once
// The one scheduler behind the main queue, delayed blocks and timers. Tasks are
// ordered by due time, then by the order they were scheduled. In the app the
// run loop wakes it (from Qt); in tests its clock is virtual and the test
// drives it. The platform's own, exported because its run loops (the app's in
// the UI layer, the tests' in the testing library) and clocks live in other
// libraries than this one; the app's code uses DispatchQueue, Timer and Date.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "Platform/Core/Export.h"

namespace platform {

namespace detail {
class QueueExecutor;
}

class PLATFORM_CORE_API Scheduler {
public:
    using TaskId = std::uint64_t;

    static Scheduler& shared();

    // Switches to the virtual clock (tests) or back to the real one.
    void setVirtual(bool isVirtual, double startDateSeconds);
    bool isVirtual() const;

    // The scheduler clock in seconds: monotonic, virtual in tests.
    double clockNow() const;
    // Wall-clock time in seconds since 1970 matching the scheduler clock.
    double dateNow() const;
    void setVirtualDate(double secondsSince1970);

    // Runs `block` once the clock reaches `due`, on the main thread, or hands it
    // to `executor` then (a background queue; in virtual mode it runs inline).
    TaskId schedule(double due, std::function<void()> block, std::shared_ptr<detail::QueueExecutor> executor = {});
    void cancel(TaskId id);

    // Runs every task due at or before `until`, moving a virtual clock to each
    // task's due time as it goes. Returns the number of tasks run.
    std::size_t runDue(double until);
    // Due time of the earliest pending task, or a negative value when none.
    double nextDue() const;
    bool hasPending() const;

    // Called with every new earliest due time, from any thread: the app's run
    // loop arms its one wake-up timer there.
    void setWaker(std::function<void()> waker);
    // Blocks the calling thread until a task is scheduled from elsewhere or the
    // real-time timeout passes (virtual run loop only).
    void waitForPost(double realSeconds);

    std::thread::id mainThread() const { return mainThread_; }
    void setMainThread(std::thread::id id) { mainThread_ = id; }
    // Drops every pending task (tests between cases).
    void reset();

private:
    Scheduler();
    struct Key {
        double due;
        TaskId seq;
        bool operator<(const Key& other) const { return due < other.due || (due == other.due && seq < other.seq); }
    };
    struct Task {
        std::function<void()> block;
        std::shared_ptr<detail::QueueExecutor> executor;
    };

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::map<Key, Task> tasks_;
    std::map<TaskId, Key> index_;
    TaskId nextSeq_ = 1;
    bool virtual_ = false;
    double virtualClock_ = 0;
    double virtualDateOffset_ = 0;
    std::uint64_t postCount_ = 0;
    std::shared_mutex wakerMutex_;
    std::function<void()> waker_;  // guarded by wakerMutex_
    std::thread::id mainThread_;
};

namespace detail {

// Runs a background queue's blocks: one worker thread for a serial queue, a
// small shared pool for the concurrent (global) queues.
class QueueExecutor {
public:
    explicit QueueExecutor(bool serial);
    ~QueueExecutor();
    QueueExecutor(const QueueExecutor&) = delete;
    QueueExecutor& operator=(const QueueExecutor&) = delete;

    void submit(std::function<void()> block);
    // Runs a block in the queue's context on the calling thread (virtual mode,
    // and `sync`), keeping a serial queue's blocks mutually exclusive.
    void runInline(const std::function<void()>& block);
    bool isCurrent() const;
    // True while the calling thread runs a block of any background queue.
    static bool anyCurrent();
    bool serial() const { return serial_; }

    // The end of the process: every queue runs what it holds to the end and its threads are joined, while
    // `whileWaiting` runs on the calling thread now and then (a block may wait for the main queue). From then on
    // a block runs on the thread that submits it, and no thread starts. False when `seconds` passed first.
    static bool stopAll(const std::function<void()>& whileWaiting, double seconds);
    // True once stopAll has begun: long work may end early.
    static bool stopping();

private:
    // What the worker threads read. They share it with the executor, so a worker whose block released the
    // last reference to its queue (and so destroyed the executor on its own thread) still finds it.
    struct State {
        std::mutex mutex;
        std::condition_variable ready;
        std::condition_variable finished;
        std::deque<std::function<void()>> pending;
        std::vector<std::thread> workers;
        std::size_t running = 0;  // workers that have not left their loop
        bool stopping = false;
        // Stopped for good: blocks run on the submitting thread.
        bool closed = false;
    };
    static void workerLoop(const std::shared_ptr<State>& state);

    bool serial_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::recursive_mutex exclusive_;
};

}  // namespace detail

}  // namespace platform
