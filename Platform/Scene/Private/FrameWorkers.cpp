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
// still on theirs before it counts the pass as held up. A task takes tens of
// microseconds; a helper the machine took the core from takes a time slice.
constexpr auto heldUp = std::chrono::microseconds(300);
// Passes in a row without a hold-up before one more helper is trusted again.
constexpr int calmPassesToGrow = 256;

class Pool {
public:
    void run(int count, int helpers, const std::function<void(int)>& task) {
        // On a loaded machine every helper woken competes with the caller and
        // with the other processes for the cores, and one descheduled in the
        // middle of a task holds up the whole pass: passes that were held up
        // halve the helpers, calm ones earn them back one at a time.
        helpers = std::min(helpers, trusted_);
        if (helpers <= 0) {
            for (int i = 0; i < count; ++i) task(i);
            calm();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            while (static_cast<int>(threads_.size()) < helpers) {
                threads_.emplace_back([this] { serve(); });
                threads_.back().detach();
            }
            task_ = &task;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            seats_ = helpers;
            open_ = true;
            ++generation_;
        }
        // Only as many as the pass wants: each wakes to take a seat.
        for (int i = 0; i < helpers; ++i) wake_.notify_one();
        work();
        const auto finished = std::chrono::steady_clock::now();
        {
            std::unique_lock lock(mutex_);
            open_ = false;
            done_.wait(lock, [this] { return joined_ == 0; });
        }
        if (std::chrono::steady_clock::now() - finished > heldUp) {
            trusted_ = helpers / 2;
            calmPasses_ = 0;
        } else {
            calm();
        }
    }

private:
    void work() {
        for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
             i = next_.fetch_add(1, std::memory_order_relaxed)) {
            (*task_)(i);
        }
    }

    void calm() {
        if (trusted_ < maximumWorkers - 1 && ++calmPasses_ >= calmPassesToGrow) {
            ++trusted_;
            calmPasses_ = 0;
        }
    }

    [[noreturn]] void serve() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            // A pass that closed before this helper woke, or whose seats are taken, goes on without it.
            if (!open_ || seats_ == 0) continue;
            --seats_;
            ++joined_;
            lock.unlock();
            work();
            lock.lock();
            if (--joined_ == 0 && !open_) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // Helpers run for the life of the process, waiting between passes.
    std::vector<std::thread> threads_;
    std::uint64_t generation_ = 0;
    bool open_ = false;
    int seats_ = 0;
    int joined_ = 0;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    // Read and written by the caller only, one pass at a time.
    int trusted_ = maximumWorkers - 1;
    int calmPasses_ = 0;
};

Pool& pool() {
    // Never destroyed: its helpers may still wait on it while the process exits.
    static Pool* shared = new Pool();
    return *shared;
}

}  // namespace

int frameWorkers() {
    const int limit = workerLimit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, maximumWorkers) : defaultWorkers();
}

void setFrameWorkers(int count) { workerLimit.store(std::max(0, count), std::memory_order_relaxed); }

void parallelFor(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    const int helpers = std::min(frameWorkers(), count) - 1;
    if (helpers <= 0) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    pool().run(count, helpers, task);
}

}  // namespace scene::detail
