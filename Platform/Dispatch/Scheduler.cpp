#include "Platform/Dispatch/Scheduler.h"

#include "Platform/Dispatch/MainThreadBlockProbe.h"

#include <chrono>

namespace platform::detail {
namespace {

double steadySeconds() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

thread_local const QueueExecutor* currentExecutor = nullptr;

struct CurrentExecutorScope {
    const QueueExecutor* saved;
    explicit CurrentExecutorScope(const QueueExecutor* executor) : saved(currentExecutor) {
        currentExecutor = executor;
    }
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
    virtualDateOffset_ = secondsSince1970 - virtualClock_;
}

Scheduler::TaskId Scheduler::schedule(double due, std::function<void()> block,
                                      std::shared_ptr<QueueExecutor> executor) {
    std::function<void()> waker;
    TaskId seq;
    {
        std::lock_guard lock(mutex_);
        seq = nextSeq_++;
        Key key{due, seq};
        bool earliest = tasks_.empty() || key < tasks_.begin()->first;
        tasks_.emplace(key, Task{std::move(block), std::move(executor)});
        index_.emplace(seq, key);
        ++postCount_;
        if (earliest) waker = waker_;
    }
    posted_.notify_all();
    if (waker) waker();
    return seq;
}

void Scheduler::cancel(TaskId id) {
    std::function<void()> dropped;  // destroyed outside the lock: it may own objects
    std::lock_guard lock(mutex_);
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
    for (;;) {
        Task task;
        bool isVirtual;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) break;
            auto first = tasks_.begin();
            double limit = virtual_ ? until : std::min(until, steadySeconds());
            if (first->first.due > limit) break;
            if (virtual_ && first->first.due > virtualClock_) virtualClock_ = first->first.due;
            task = std::move(first->second);
            index_.erase(first->first.seq);
            tasks_.erase(first);
            isVirtual = virtual_;
        }
        ++count;
        if (!task.executor) {
            testing::MainThreadBlockProbe::beginBlock("main queue");
            task.block();
            testing::MainThreadBlockProbe::endBlock();
        } else if (isVirtual) {
            testing::MainThreadBlockProbe::Excluded elsewhereInTheApp;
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
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
}

void Scheduler::waitForPost(double realSeconds) {
    std::unique_lock lock(mutex_);
    auto seen = postCount_;
    posted_.wait_for(lock, std::chrono::duration<double>(realSeconds), [&] { return postCount_ != seen; });
}

void Scheduler::reset() {
    std::map<Key, Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
        index_.clear();
    }
}

QueueExecutor::QueueExecutor(bool serial) : serial_(serial) {}

QueueExecutor::~QueueExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& worker : workers_) {
        if (worker.get_id() == std::this_thread::get_id()) {
            worker.detach();  // the last reference went away on our own thread
        } else {
            worker.join();
        }
    }
}

void QueueExecutor::submit(std::function<void()> block) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(block));
        std::size_t wanted = serial_ ? 1 : std::max(2u, std::thread::hardware_concurrency());
        if (workers_.size() < wanted && workers_.size() < pending_.size() + 0) {
            workers_.emplace_back([this] { workerLoop(); });
        }
    }
    ready_.notify_one();
}

void QueueExecutor::workerLoop() {
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            if (pending_.empty()) return;
            block = std::move(pending_.front());
            pending_.erase(pending_.begin());
        }
        CurrentExecutorScope scope(this);
        block();
    }
}

void QueueExecutor::runInline(const std::function<void()>& block) {
    CurrentExecutorScope scope(this);
    if (serial_) {
        std::lock_guard lock(exclusive_);
        block();
    } else {
        block();
    }
}

bool QueueExecutor::isCurrent() const { return currentExecutor == this; }

bool QueueExecutor::anyCurrent() { return currentExecutor != nullptr; }

}  // namespace platform::detail
