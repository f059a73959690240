#pragma once
// Work the app finishes while it is in the background, and the periodic background fetch. On the desktop
// nothing suspends the process, so a background task is a promise kept for the app's own bookkeeping: it runs
// until the app ends it, or its expiration handler runs after `expirationSeconds`. The background fetch runs
// its handler every fetch interval on the run loop while the app is in the background (the window hidden or
// minimised), starting one interval after it went there. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "Platform/Core/Export.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace platform {

class Timer;

using BackgroundTaskIdentifier = std::uint64_t;
inline constexpr BackgroundTaskIdentifier BackgroundTaskInvalid = 0;

class PLATFORM_CORE_API BackgroundTasks final {
public:
    static BackgroundTasks& shared();

    // Seconds a task may run before its expiration handler is called.
    double expirationSeconds = 30;

    BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler);
    // Ends a running task; an invalid or ended identifier is ignored.
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    bool isRunning(BackgroundTaskIdentifier identifier) const;
    std::size_t runningCount() const { return tasks_.size(); }

    // The handler runs every `seconds` while the app is in the background; nothing runs without a handler or
    // with an interval that is not positive.
    void setMinimumBackgroundFetchInterval(double seconds);
    double minimumBackgroundFetchInterval() const { return fetchInterval_; }
    void setBackgroundFetchHandler(std::function<void()> handler);

    BackgroundTasks();
    ~BackgroundTasks();
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;

private:
    struct Task {
        std::function<void()> expirationHandler;
        std::shared_ptr<DispatchWorkItem> expiration;
    };
    void expire(BackgroundTaskIdentifier identifier);
    void observeLifeCycle();
    void startFetching();
    void stopFetching();

    std::map<BackgroundTaskIdentifier, Task> tasks_;
    BackgroundTaskIdentifier nextIdentifier_ = 1;
    double fetchInterval_ = 0;
    std::function<void()> fetchHandler_;
    std::shared_ptr<Timer> fetchTimer_;
    bool inBackground_ = false;
    // The life-cycle observations, kept opaque: the notification centre's header would clash with the
    // user-notification centre's in files that use both.
    struct Observers;
    std::unique_ptr<Observers> observers_;
};

namespace testing {
// Ends every task without running handlers, stops the fetch and forgets its handler and interval.
PLATFORM_CORE_API void resetBackgroundTasks();
}  // namespace testing

}  // namespace platform
