#include "Platform/Scene/Private/FrameWorkers.h"

#include <algorithm>
#include <atomic>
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

class Pool {
public:
    void run(int count, int helpers, const std::function<void(int)>& task) {
        {
            std::lock_guard lock(mutex_);
            while (static_cast<int>(threads_.size()) < helpers) {
                const int id = static_cast<int>(threads_.size());
                threads_.emplace_back([this, id] { serve(id); });
                threads_.back().detach();
            }
            task_ = &task;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            wanted_ = helpers;
            open_ = true;
            ++generation_;
        }
        wake_.notify_all();
        work();
        std::unique_lock lock(mutex_);
        open_ = false;
        done_.wait(lock, [this] { return joined_ == 0; });
    }

private:
    void work() {
        for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
             i = next_.fetch_add(1, std::memory_order_relaxed)) {
            (*task_)(i);
        }
    }

    [[noreturn]] void serve(int id) {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            // A pass that closed before this helper woke, or that wants fewer helpers, goes on without it.
            if (!open_ || id >= wanted_) continue;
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
    int wanted_ = 0;
    int joined_ = 0;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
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
