/*
 * Registers the periodic fetch and supplies the helpers a background check needs from start to
 * finish. A fetch only starts the checks, and their replies arrive later. The background task
 * opened by beginTask() therefore spans the wait, until endTask() is called from the check or from
 * the task's expiration. The caller owns the slot that names its latest task, and the helpers keep
 * no state of their own.
 */
#include "Kestrova/Core/Workers/BackgroundChecks.h"

#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"
#include "Kestrova/Core/Workers/AccountDiscoveryProgressWorker.h"
#include "Kestrova/Core/Workers/EmailAccountsWorker.h"
#include "Platform/Core/Console.h"
#include "Platform/Core/UUID.h"
#include "Platform/Notifications/UserNotificationCenter.h"

void BackgroundChecks::install() {
    auto& tasks = platform::BackgroundTasks::shared();
    tasks.setMinimumBackgroundFetchInterval(backgroundFetchInterval);
    tasks.setBackgroundFetchHandler([] { performFetch(); });
}

void BackgroundChecks::performFetch() {
    platform::UserNotificationCenter::current().setDelegate(NotificationManager::shared());
    AccountDiscoveryCompletedWorker::fetchUserAccountsWhileInBackground();
    platform::consoleLine("AccountDiscoveryCompletedWorker IS CALLED");
    EmailAccountsWorker::fetchEmailAccountsWhileInBackground();
    platform::consoleLine("EmailAccountsWorker IS CALLED");
    AccountDiscoveryProgressWorker::getAccountDiscoveryProgressWhileInBackground();
    platform::consoleLine("AccountDiscoveryProgressWorker IS CALLED");
}

// The slot is kept by address for the expiration handler, so it must outlive the task; a static
// member does, a local variable would not.
platform::BackgroundTaskIdentifier BackgroundChecks::beginTask(platform::BackgroundTaskIdentifier& slot) {
    auto* slotAddress = &slot;
    // The handler has to exist before the identifier it ends is known, so both share this holder,
    // which is filled in once beginBackgroundTask returns.
    auto task = std::make_shared<platform::BackgroundTaskIdentifier>(platform::BackgroundTaskInvalid);
    *task =
        platform::BackgroundTasks::shared().beginBackgroundTask([task, slotAddress] { endTask(*task, *slotAddress); });
    slot = *task;
    return *task;
}

void BackgroundChecks::endTask(platform::BackgroundTaskIdentifier task, platform::BackgroundTaskIdentifier& slot) {
    platform::BackgroundTasks::shared().endBackgroundTask(task);
    // A newer check may have put its own task in the slot. With 8 in the slot, ending task 7
    // leaves 8 in place, so the newer task can still be ended through it.
    if (slot == task) slot = platform::BackgroundTaskInvalid;
}

void BackgroundChecks::raiseNotice(const std::string& body, DeeplinkUrl link) {
    NotificationManager::generateLocalNotification(body, "", 1, platform::NotificationSound::defaultSound,
                                                   platform::makeUUIDString(), std::nullopt, link);
}

// A missing error counts as not transient. A transport error is judged by its own code and a
// messaging error by the one it carries, so a fatal error wrapping TimedOut gives true, and one
// with no transport cause gives false.
bool BackgroundChecks::isTransientNetworkFailure(const std::optional<platform::Error>& error) {
    if (!error) return false;
    if (error->domain == MESSAGING_ERROR_DOMAIN && error->code == rawValue(MessagingError::noInternetConnectivity))
        return true;
    // The data-service client reports every other transport failure as its fatal error; the transport's
    // own code rides along with it.
    auto cause = error->domain == platform::URLErrorDomain ? error : MessagingImplBase::underlyingError(*error);
    if (!cause || cause->domain != platform::URLErrorDomain) return false;
    switch (cause->code) {
    case platform::URLErrorCode::TimedOut:
    case platform::URLErrorCode::CannotFindHost:
    case platform::URLErrorCode::CannotConnectToHost:
    case platform::URLErrorCode::NetworkConnectionLost:
    case platform::URLErrorCode::NotConnectedToInternet: return true;
    default: return false;
    }
}
