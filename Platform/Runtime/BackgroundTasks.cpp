/*
 * Keeps a table of background tasks, each with a delayed work item that expires it, and a
 * repeating timer for the background fetch while the app is in the background. Application
 * notifications switch the fetch on and off through inBackground_, and the setters restart it when
 * the app is already there. Callbacks reach the state through shared() rather than a captured
 * pointer, so they act on the instance that is current when they run.
 */
#include "Platform/Runtime/BackgroundTasks.h"

#include <vector>

#include "Platform/Dispatch/Timer.h"
#include "Platform/Foundation/ApplicationContext.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace platform {

struct BackgroundTasks::Observers {
    std::vector<NotificationToken> tokens;
};

namespace {
std::unique_ptr<BackgroundTasks>& sharedSlot() {
    static std::unique_ptr<BackgroundTasks> instance = std::make_unique<BackgroundTasks>();
    return instance;
}
}  // namespace

BackgroundTasks& BackgroundTasks::shared() { return *sharedSlot(); }

BackgroundTasks::BackgroundTasks() = default;

BackgroundTasks::~BackgroundTasks() {
    stopFetching();
    // Identifiers start at 1 again in a new instance, so an item left pending could expire a new
    // task with the same number.
    for (auto& [identifier, task] : tasks_) task.expiration->cancel();
}

BackgroundTaskIdentifier BackgroundTasks::beginBackgroundTask(std::function<void()> expirationHandler) {
    auto identifier = nextIdentifier_++;
    auto expiration = DispatchWorkItem::create([identifier] { BackgroundTasks::shared().expire(identifier); });
    tasks_[identifier] = Task{std::move(expirationHandler), expiration};
    DispatchQueue::main().asyncAfter(expirationSeconds, expiration);
    return identifier;
}

void BackgroundTasks::endBackgroundTask(BackgroundTaskIdentifier identifier) {
    auto found = tasks_.find(identifier);
    if (found == tasks_.end()) return;
    found->second.expiration->cancel();
    tasks_.erase(found);
}

bool BackgroundTasks::isRunning(BackgroundTaskIdentifier identifier) const { return tasks_.count(identifier) > 0; }

void BackgroundTasks::expire(BackgroundTaskIdentifier identifier) {
    auto found = tasks_.find(identifier);
    if (found == tasks_.end()) return;
    // Copied because the handler may call endBackgroundTask, which erases the entry that holds it
    // while it is still running.
    auto handler = found->second.expirationHandler;
    if (handler) handler();
    // A task whose handler did not end it ends here, as the system would end the app's grace period.
    endBackgroundTask(identifier);
}

void BackgroundTasks::setMinimumBackgroundFetchInterval(double seconds) {
    fetchInterval_ = seconds;
    observeLifeCycle();
    if (inBackground_) startFetching();
}

void BackgroundTasks::setBackgroundFetchHandler(std::function<void()> handler) {
    fetchHandler_ = std::move(handler);
    observeLifeCycle();
    if (inBackground_) startFetching();
}

void BackgroundTasks::observeLifeCycle() {
    // Both setters come through here; the first call registers and later ones find observers_ set.
    if (observers_) return;
    observers_ = std::make_unique<Observers>();
    auto& center = NotificationCenter::defaultCenter();
    observers_->tokens.push_back(center.addObserver(ApplicationDidEnterBackgroundNotification, [](const Notification&) {
        auto& tasks = BackgroundTasks::shared();
        tasks.inBackground_ = true;
        tasks.startFetching();
    }));
    observers_->tokens.push_back(
        center.addObserver(ApplicationWillEnterForegroundNotification, [](const Notification&) {
            auto& tasks = BackgroundTasks::shared();
            tasks.inBackground_ = false;
            tasks.stopFetching();
        }));
}

void BackgroundTasks::startFetching() {
    // The old timer goes first, so a new handler or interval begins a full interval afresh and two
    // timers do not run together.
    stopFetching();
    if (!fetchHandler_ || fetchInterval_ <= 0) return;
    fetchTimer_ = Timer::scheduledTimer(fetchInterval_, true, [](Timer&) {
        auto handler = BackgroundTasks::shared().fetchHandler_;
        if (handler) handler();
    });
}

void BackgroundTasks::stopFetching() {
    if (fetchTimer_) fetchTimer_->invalidate();
    fetchTimer_.reset();
}

namespace testing {
// The new instance is built before the old one is destroyed, whose destructor stops its timer and
// cancels its expirations.
void resetBackgroundTasks() { sharedSlot() = std::make_unique<BackgroundTasks>(); }
}  // namespace testing

}  // namespace platform
