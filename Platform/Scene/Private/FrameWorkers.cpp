#include "Platform/Scene/Private/FrameWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace scene::detail {

namespace {

constexpr int maximumWorkers = 8;

std::atomic<int> workerLimit{0};

// The cores this process may run on: a process held to a few cores (a
// container, taskset) that ran a worker for every core of the machine would
// have its workers wait on one another's time slices.
int usableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

int defaultWorkers() {
    static const int cores = std::clamp(usableCores(), 1, maximumWorkers);
    return cores;
}

// How long the caller may wait, once its own share is done, for helpers
// still on theirs before it counts the pass as held up: a helper may have
// taken its last task just as the caller ran out of them, so the wait may
// last as long as the longest task the caller ran, and this much more. A task
// takes tens to a few hundred microseconds; a helper the machine took the
// core from takes a time slice.
constexpr auto heldUp = std::chrono::microseconds(300);
// Passes in a row without a hold-up before one more helper is trusted again:
// a frame runs a few passes, so a helper lost to one busy moment is back
// within a few frames.
constexpr int calmPassesToGrow = 32;

// How long a helper watches for the next pass, and the caller for helpers
// to finish, before they wait to be woken.
constexpr auto spinFor = std::chrono::microseconds(50);
// Hold-ups fewer passes apart than this say the machine is loaded.
constexpr int holdUpsApart = 64;

class Pool {
public:
    void run(int count, int helpers, const std::function<void(int)>& task) {
        begin(count, helpers, task);
        end();
    }

    // Opens a pass of `count` tasks to at most `helpers` helpers and wakes
    // the first; with no helper trusted, the caller runs every task itself
    // when it joins the pass with end().
    void begin(int count, int helpers, const std::function<void(int)>& task) {
        // On a loaded machine every helper woken competes with the caller and
        // with the other processes for the cores, and one descheduled in the
        // middle of a task holds up the whole pass: passes held up again soon
        // after the last halve the helpers, calm ones earn them back one at a time.
        helpers = std::max(0, std::min(helpers, trusted_));
        started_ = false;
        passHelpers_ = helpers;
        {
            std::lock_guard lock(mutex_);
            while (static_cast<int>(threads_.size()) < helpers) {
                threads_.emplace_back([this] { serve(); });
                threads_.back().detach();
                started_ = true;
            }
            task_ = &task;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            if (helpers == 0) return;
            seats_ = helpers;
            open_ = true;
            generation_.fetch_add(1, std::memory_order_release);
        }
        // One helper is woken here, and each that takes a seat wakes two more:
        // waking a thread is a system call that can take longer than a task,
        // and the caller starts on its own share at once (or, beside other
        // work, as soon as it joins the pass).
        wake_.notify_one();
    }

    // The caller takes the tasks left and returns once the helpers are done with theirs.
    void end() {
        if (passHelpers_ == 0) {
            work(false);
            calm();
            return;
        }
        const auto longestTask = work(true);
        const auto finished = std::chrono::steady_clock::now();
        {
            std::unique_lock lock(mutex_);
            open_ = false;
            if (joined_.load(std::memory_order_relaxed) != 0) {
                // Helpers on their last task finish within a task's time:
                // waiting to be woken would cost a system call on each side.
                lock.unlock();
                spinWhile([this] { return joined_.load(std::memory_order_acquire) != 0; });
                lock.lock();
                done_.wait(lock, [this] { return joined_.load(std::memory_order_relaxed) == 0; });
            }
        }
        // A helper just started has yet to get going: that wait says nothing of the machine.
        if (started_) return;
        if (std::chrono::steady_clock::now() - finished > heldUp + longestTask) {
            // One hold-up now and then costs less than the helpers save; only
            // a machine that keeps taking them away has them halved.
            if (passesSinceHoldUp_ < holdUpsApart) trusted_ = passHelpers_ / 2;
            passesSinceHoldUp_ = 0;
            calmPasses_ = 0;
        } else {
            calm();
        }
    }

private:
    // Takes tasks until none is left; the caller times its own, to know how
    // long a helper may fairly take over its last one.
    std::chrono::steady_clock::duration work(bool timed) {
        std::chrono::steady_clock::duration longest{};
        for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
             i = next_.fetch_add(1, std::memory_order_relaxed)) {
            if (!timed) {
                (*task_)(i);
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            (*task_)(i);
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
        }
        return longest;
    }

    void calm() {
        if (passesSinceHoldUp_ < holdUpsApart) ++passesSinceHoldUp_;
        if (trusted_ < maximumWorkers - 1 && ++calmPasses_ >= calmPassesToGrow) {
            ++trusted_;
            calmPasses_ = 0;
        }
    }

    [[noreturn]] void serve() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_.load(std::memory_order_relaxed) != seen; });
            seen = generation_.load(std::memory_order_relaxed);
            // A pass that closed before this helper woke, or whose seats are taken, goes on without it.
            if (!open_ || seats_ == 0) continue;
            --seats_;
            joined_.fetch_add(1, std::memory_order_relaxed);
            const int more = std::min(seats_, 2);
            lock.unlock();
            for (int i = 0; i < more; ++i) wake_.notify_one();
            work(false);
            lock.lock();
            if (joined_.fetch_sub(1, std::memory_order_release) == 1 && !open_) done_.notify_all();
            // The passes of a frame follow each other closely: a helper that
            // watches for the next one a little while joins it without being woken.
            lock.unlock();
            spinWhile([&] { return generation_.load(std::memory_order_acquire) == seen; });
            lock.lock();
        }
    }

    // Watches the condition for `spinFor` at most, without the lock.
    template <class Condition>
    static void spinWhile(const Condition& condition) {
        const auto until = std::chrono::steady_clock::now() + spinFor;
        while (condition() && std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // Helpers run for the life of the process, waiting between passes.
    std::vector<std::thread> threads_;
    // Written under the lock; read without it by those watching for a change.
    std::atomic<std::uint64_t> generation_{0};
    bool open_ = false;
    int seats_ = 0;
    std::atomic<int> joined_{0};
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    // Read and written by the caller only, one pass at a time.
    int trusted_ = maximumWorkers - 1;
    int calmPasses_ = 0;
    int passesSinceHoldUp_ = holdUpsApart;
    // The open pass's: the helpers it was offered, and whether one had to be started for it.
    int passHelpers_ = 0;
    bool started_ = false;
};

Pool& pool() {
    // Never destroyed: its helpers may still wait on it while the process exits.
    static Pool* shared = new Pool();
    return *shared;
}

// The pass the helpers run beside the caller's other work, if one is open.
struct Background {
    std::function<void(int)> task;
    int count = 0;
    bool open = false;
    // Whether it is the pool's; if not (no helpers), the caller runs every task when it finishes the pass.
    bool onPool = false;
};

Background& background() {
    static Background* shared = new Background();
    return *shared;
}

}  // namespace

int frameWorkers() {
    const int limit = workerLimit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, maximumWorkers) : defaultWorkers();
}

void setFrameWorkers(int count) { workerLimit.store(std::max(0, count), std::memory_order_relaxed); }

int frameThreads() { return std::min(frameWorkers(), defaultWorkers()); }

void parallelFor(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    // The pool runs one pass at a time.
    finishBackground();
    // More threads than the process has cores would only take turns on them,
    // and those that wait for a turn while holding a task hold up the pass.
    const int helpers = std::min(frameThreads(), count) - 1;
    if (helpers <= 0) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    pool().run(count, helpers, task);
}

void startInBackground(int count, std::function<void(int)> task) {
    finishBackground();
    if (count <= 0) return;
    Background& pass = background();
    pass.task = std::move(task);
    pass.count = count;
    pass.open = true;
    // The caller is busy elsewhere: every worker but it may help.
    const int helpers = frameThreads() - 1;
    pass.onPool = helpers > 0;
    if (pass.onPool) pool().begin(count, std::min(helpers, count), pass.task);
}

void finishBackground() {
    Background& pass = background();
    if (!pass.open) return;
    pass.open = false;
    if (pass.onPool) {
        pool().end();
    } else {
        for (int i = 0; i < pass.count; ++i) pass.task(i);
    }
    pass.task = nullptr;
}

}  // namespace scene::detail
