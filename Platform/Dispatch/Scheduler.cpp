/*
 * Keeps blocks in a map ordered by due time and sequence number, and runs them from runDue. A task
 * without an executor runs on the calling thread; one with an executor runs inline under the
 * virtual clock or goes to the executor's workers under the real one. Blocks run with the
 * scheduler's mutex released, so they may schedule and cancel. Each QueueExecutor shares its state
 * with its workers, and stopAll winds those states down at the end of the process.
 */
#include "Platform/Dispatch/Scheduler.h"

#include "Platform/Dispatch/MainThreadBlockObserver.h"

#include <atomic>
#include <chrono>

namespace platform {

using detail::QueueExecutor;

namespace {

double steadySeconds() {
    using namespace std::chrono;
    // Set on the first call, so real due times count from about zero.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The state of the queue whose block runs on this thread: it outlives the executor while a block runs.
thread_local const void* currentExecutor = nullptr;

struct CurrentExecutorScope {
    // Put back on exit, so a block run inline inside another queue's block returns the thread to
    // the outer queue.
    const void* saved;
    explicit CurrentExecutorScope(const void* executor) : saved(currentExecutor) { currentExecutor = executor; }
    ~CurrentExecutorScope() { currentExecutor = saved; }
};

}  // namespace

Scheduler& Scheduler::shared() {
    static Scheduler* instance = new Scheduler();  // lives for the whole process, threads included
    return *instance;
}

Scheduler::Scheduler() : mainThread_(std::this_thread::get_id()) {}

void Scheduler::setVirtual(bool isVirtual, double startDateSeconds) {
    std::lock_guard lock(mutex_);
    virtual_ = isVirtual;
    virtualClock_ = 0;
    virtualDateOffset_ = startDateSeconds;
}

bool Scheduler::isVirtual() const {
    std::lock_guard lock(mutex_);
    return virtual_;
}

double Scheduler::clockNow() const {
    std::lock_guard lock(mutex_);
    return virtual_ ? virtualClock_ : steadySeconds();
}

double Scheduler::dateNow() const {
    std::lock_guard lock(mutex_);
    return virtual_ ? virtualDateOffset_ + virtualClock_ : systemSeconds();
}

void Scheduler::setVirtualDate(double secondsSince1970) {
    std::lock_guard lock(mutex_);
    // Only the offset changes, so due times keep their meaning: with the clock at 5, setting 1000
    // stores 995, and two virtual seconds later dateNow gives 1002.
    virtualDateOffset_ = secondsSince1970 - virtualClock_;
}

Scheduler::TaskId Scheduler::schedule(double due, std::function<void()> block,
                                      std::shared_ptr<QueueExecutor> executor) {
    bool wake = false;
    TaskId seq;
    {
        std::lock_guard lock(mutex_);
        seq = nextSeq_++;
        Key key{due, seq};
        // Tested before the insert. A task due at the same time as the first one has a larger
        // sequence number, so it is not earlier and the waker is left alone.
        bool earliest = tasks_.empty() || key < tasks_.begin()->first;
        tasks_.emplace(key, Task{std::move(block), std::move(executor)});
        index_.emplace(seq, key);
        ++postCount_;
        wake = earliest;
    }
    posted_.notify_all();
    if (wake) {
        // Called under its own lock, so replacing the waker waits for a call under way: a run loop that goes
        // never sees its waker reached afterwards.
        std::shared_lock wakerLock(wakerMutex_);
        if (waker_) waker_();
    }
    return seq;
}

void Scheduler::cancel(TaskId id) {
    std::function<void()> dropped;  // destroyed outside the lock: it may own objects
    std::lock_guard lock(mutex_);
    // A task that runDue has taken is no longer in the index, so cancelling it, or the same id
    // twice, does nothing.
    auto found = index_.find(id);
    if (found == index_.end()) return;
    auto task = tasks_.find(found->second);
    if (task != tasks_.end()) {
        dropped = std::move(task->second.block);
        tasks_.erase(task);
    }
    index_.erase(found);
}

std::size_t Scheduler::runDue(double until) {
    std::size_t count = 0;
    // Looks at the map afresh on each turn, so work that a block schedules within the limit runs
    // in this same call. With tasks due at 1 and 3 and `until` 2, a virtual clock goes from 0 to
    // 1, the first task runs, and the clock ends at 2.
    for (;;) {
        Task task;
        bool isVirtual;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) break;
            auto first = tasks_.begin();
            // Under the real clock a future `until` is cut to the present, so no task runs early.
            double limit = virtual_ ? until : std::min(until, steadySeconds());
            if (first->first.due > limit) break;
            // Moved before the block runs, so the block reads its own due time as now; an overdue
            // task never turns the clock back.
            if (virtual_ && first->first.due > virtualClock_) virtualClock_ = first->first.due;
            task = std::move(first->second);
            index_.erase(first->first.seq);
            tasks_.erase(first);
            isVirtual = virtual_;
        }
        ++count;
        if (!task.executor) {
            // The app installs no observer: a block costs it this one pointer test.
            auto* observer = testing::mainThreadBlockObserver();
            if (observer) observer->blockBegan(task.block ? task.block.target_type().name() : "main queue");
            task.block();
            // The block may itself replace or remove the observer, so the end is reported only to
            // one that is still installed.
            if (observer && observer == testing::mainThreadBlockObserver()) observer->blockEnded();
        } else if (isVirtual) {
            testing::MainThreadBlockExclusion elsewhereInTheApp;
            task.executor->runInline(task.block);
        } else {
            task.executor->submit(std::move(task.block));
        }
    }
    std::lock_guard lock(mutex_);
    if (virtual_ && until > virtualClock_) virtualClock_ = until;
    return count;
}

double Scheduler::nextDue() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty() ? -1.0 : tasks_.begin()->first.due;
}

bool Scheduler::hasPending() const {
    std::lock_guard lock(mutex_);
    return !tasks_.empty();
}

void Scheduler::setWaker(std::function<void()> waker) {
    // Declared before the lock, so the old waker is destroyed after it is released. A waker must
    // not call setWaker: schedule holds this mutex shared while the waker runs.
    std::function<void()> previous;
    std::unique_lock lock(wakerMutex_);
    previous.swap(waker_);
    waker_ = std::move(waker);
}

void Scheduler::waitForPost(double realSeconds) {
    std::unique_lock lock(mutex_);
    // Compares with the count at entry, so a spurious wake-up does not end the wait, and a post
    // made before this call does not either.
    auto seen = postCount_;
    posted_.wait_for(lock, std::chrono::duration<double>(realSeconds), [&] { return postCount_ != seen; });
}

void Scheduler::reset() {
    // Outlives the lock, so blocks whose destructors call the scheduler do not deadlock. Sequence
    // numbers go on counting, so an old id cannot cancel a later task.
    std::map<Key, Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
        index_.clear();
    }
}

namespace detail {

namespace {
// Every executor's state, so the end of the process can stop them all. Never destroyed: executors go in static
// destructors too.
struct Executors {
    std::mutex mutex;
    // Weak, so the list keeps no queue's state alive, and typed as void because State is private
    // to QueueExecutor.
    std::vector<std::weak_ptr<void>> states;
    bool stopped = false;
};
Executors& executors() {
    static auto* all = new Executors();
    return *all;
}
std::atomic<bool> stoppingAll{false};
}  // namespace

QueueExecutor::QueueExecutor(bool serial) : serial_(serial) {
    auto& all = executors();
    std::lock_guard lock(all.mutex);
    if (all.stopped) {
        state_->stopping = state_->closed = true;
        return;
    }
    std::erase_if(all.states, [](const std::weak_ptr<void>& state) { return state.expired(); });
    all.states.push_back(state_);
}

bool QueueExecutor::stopping() { return stoppingAll.load(); }

// Works in passes: marks every state as stopping, waits for its workers to leave their loops, then
// closes it, joins the threads and runs the leftovers. The deadline is one for all queues
// together. On a timeout the states stay stopping but not closed, with their workers not joined
// here.
bool QueueExecutor::stopAll(const std::function<void()>& whileWaiting, double seconds) {
    stoppingAll = true;
    std::vector<std::shared_ptr<State>> states;
    {
        auto& all = executors();
        std::lock_guard lock(all.mutex);
        all.stopped = true;
        for (auto& weak : all.states)
            if (auto state = std::static_pointer_cast<State>(weak.lock())) states.push_back(std::move(state));
        all.states.clear();
    }
    for (auto& state : states) {
        {
            std::lock_guard lock(state->mutex);
            state->stopping = true;
        }
        state->ready.notify_all();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (auto& state : states) {
        for (;;) {
            {
                std::unique_lock lock(state->mutex);
                // Waits in slices of 10 ms to give whileWaiting its turns. The lock is released
                // before that call, so what it runs can submit to this queue.
                if (state->finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return state->running == 0; }))
                    break;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (whileWaiting) whileWaiting();
        }
    }
    for (auto& state : states) {
        std::vector<std::thread> workers;
        std::deque<std::function<void()>> left;
        {
            std::lock_guard lock(state->mutex);
            // Set under the same lock that takes the leftovers, so a concurrent submit either
            // lands in `left` or sees `closed` and runs its block itself.
            state->closed = true;
            workers.swap(state->workers);
            left.swap(state->pending);
        }
        for (auto& worker : workers) worker.join();
        // Submitted after the last worker left its loop.
        for (auto& block : left) {
            CurrentExecutorScope scope(state.get());
            block();
        }
    }
    return true;
}

QueueExecutor::~QueueExecutor() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(state_->mutex);
        // Queued blocks are not dropped: a worker leaves its loop only once `pending` is empty,
        // and the join below waits for that.
        state_->stopping = true;
        workers.swap(state_->workers);
    }
    state_->ready.notify_all();
    for (auto& worker : workers) {
        if (worker.get_id() == std::this_thread::get_id()) {
            // The last reference went away in one of our own blocks: the worker drains what is left and ends
            // on its own, holding the shared state.
            worker.detach();
        } else {
            worker.join();
        }
    }
}

void QueueExecutor::submit(std::function<void()> block) {
    std::unique_lock lock(state_->mutex);
    if (state_->closed) {
        lock.unlock();
        // The process is ending and this queue's threads are gone.
        runInline(block);
        return;
    }
    state_->pending.push_back(std::move(block));
    // One worker keeps a serial queue in order; a concurrent queue may have at least two, even
    // where hardware_concurrency reports 0.
    std::size_t wanted = serial_ ? 1 : std::max(2u, std::thread::hardware_concurrency());
    auto& workers = state_->workers;
    // Compares queued blocks with all workers, busy or idle: with three workers and a higher
    // limit, a fourth waiting block starts another thread.
    if (!state_->stopping && workers.size() < wanted && workers.size() < state_->pending.size()) {
        // Counted before the thread starts, so stopAll cannot read zero while a worker is on its
        // way.
        ++state_->running;
        workers.emplace_back([state = state_] { workerLoop(state); });
    }
    lock.unlock();
    state_->ready.notify_one();
}

void QueueExecutor::workerLoop(const std::shared_ptr<State>& state) {
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock lock(state->mutex);
            state->ready.wait(lock, [&] { return state->stopping || !state->pending.empty(); });
            // After the wait, an empty queue can only mean stopping.
            if (state->pending.empty()) {
                --state->running;
                state->finished.notify_all();
                return;
            }
            block = std::move(state->pending.front());
            state->pending.pop_front();
        }
        CurrentExecutorScope scope(state.get());
        block();
        // Released here, still inside the scope: the block may hold the queue's last reference.
        block = nullptr;
    }
}

void QueueExecutor::runInline(const std::function<void()>& block) {
    CurrentExecutorScope scope(state_.get());
    if (serial_) {
        // Recursive, so a serial queue's block can run another one inline on the same queue and
        // thread.
        std::lock_guard lock(exclusive_);
        block();
    } else {
        block();
    }
}

bool QueueExecutor::isCurrent() const { return currentExecutor == state_.get(); }

bool QueueExecutor::anyCurrent() { return currentExecutor != nullptr; }

}  // namespace detail

}  // namespace platform
