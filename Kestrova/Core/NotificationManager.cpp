/*
 * Posts local notifications, keeps the app's badge count and opens the page that a notification
 * links to. The link and the user name travel in the notification's userInfo:
 * generateLocalNotification writes them, and navigateToPreferedScreen reads them back after a
 * response or from an already delivered notification. The page is opened at once when someone is
 * logged in, and otherwise kept in lastPageInvoker. Responses reach the shared manager only after
 * requestPermission or registerToHandlePushNotification has made it the center's delegate.
 */
#include "Kestrova/Core/NotificationManager.h"

#include <algorithm>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Core/Console.h"
#include "Platform/Core/UUID.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace {
constexpr const char* deeplinkUrlKey = "deeplinkUrl";
constexpr const char* usernameKey = "username";

// Changed on the main thread only.
int currentBadgeCount = 0;

platform::UserNotificationCenter& center() { return platform::UserNotificationCenter::current(); }

std::optional<std::string> textEntry(const nlohmann::json& userInfo, const char* key) {
    if (!userInfo.is_object()) return std::nullopt;
    auto found = userInfo.find(key);
    if (found == userInfo.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Handing out the holder by reference lets shared() fill it and the test reset empty it, after
// which the next shared() makes a new manager.
std::shared_ptr<NotificationManager>& sharedManager() {
    static std::shared_ptr<NotificationManager> manager;
    return manager;
}
}  // namespace

std::shared_ptr<NotificationManager> NotificationManager::shared() {
    auto& manager = sharedManager();
    if (!manager) manager = std::shared_ptr<NotificationManager>(new NotificationManager());
    return manager;
}

void NotificationManager::generateLocalNotification(const std::string& body, const std::string& title, int badgeCount,
                                                    platform::NotificationSound sound,
                                                    const std::optional<std::string>& identifier,
                                                    const std::optional<nlohmann::json>& userInfo,
                                                    std::optional<DeeplinkUrl> deeplinkUrl) {
    auto userName = UserKeychainStorageWorker::getLoggedInUsername();
    // Leaving before the addition below keeps the count unchanged when no notification is posted.
    if (!userName) return;
    // Changed directly and not through the main queue, so this method must be called on the main
    // thread. The badge is a running total: with the count at 2, a badgeCount of 1 makes the
    // notification carry 3.
    currentBadgeCount += badgeCount;
    platform::NotificationContent content;
    content.title = title;
    content.body = body;
    content.sound = sound;
    content.badge = currentBadgeCount;
    if (userInfo && userInfo->is_object()) content.userInfo = *userInfo;
    // Written after the caller's userInfo has been copied, so these two keys replace entries of
    // the same name.
    if (deeplinkUrl) content.userInfo[deeplinkUrlKey] = toString(*deeplinkUrl);
    content.userInfo[usernameKey] = *userName;
    // Without an identifier a new UUID is used, so unnamed notifications do not share one.
    platform::NotificationRequest request{identifier.value_or(platform::makeUUIDString()), std::move(content), {1.0}};
    center().add(request);
}

void NotificationManager::requestPermission() {
    // Raised before asking, so the flag is already set while the prompt is open.
    GlobalVariables::isUserPromptPresent() = true;
    center().setDelegate(shared());
    using namespace platform::UNAuthorizationOptions;
    // The error is ignored and only the granted flag decides, so a request that fails without a
    // grant is tracked as "Don't Allow".
    center().requestAuthorization(alert | sound | badge, [](bool granted, const std::optional<platform::Error>&) {
        std::string action = granted ? "Ok" : "Don't Allow";
        std::string page = granted ? "SignUp/PushNotificationEnabled" : "SignUp/PushNotifications";
        if (!granted) platform::consoleLine("Notification request is rejected");
        platform::AnalyticsTracker::shared().trackAction(
            action, {{"prop12", std::string(APP_HEADER) + "/" + page}, {"prop13", action}});
    });
}

void NotificationManager::registerToHandlePushNotification() { center().setDelegate(shared()); }

void NotificationManager::checkForDeliveredNotifications() {
    center().getDeliveredNotifications([](const std::vector<platform::UserNotification>& delivered) {
        // Only the first notification with an accepted link is followed. If the first has no link,
        // the second an unlisted one and the next two accepted ones, the third is opened and the
        // fourth left alone.
        for (const auto& notification : delivered) {
            auto link = textEntry(notification.request.content.userInfo, deeplinkUrlKey);
            if (!link) continue;
            const auto& valid = validDeepLinksForAccountDiscoverySync;
            if (std::find(valid.begin(), valid.end(), *link) == valid.end()) continue;
            navigateToPreferedScreen(notification.request.content.userInfo);
            return;
        }
    });
}

void NotificationManager::navigateToPreferedScreen(const nlohmann::json& userInfo) {
    auto link = textEntry(userInfo, deeplinkUrlKey);
    if (!link) {
        clearApplicationBadge();
        return;
    }
    auto userName = textEntry(userInfo, usernameKey);
    // The link and name are captured as copies because the block may run after userInfo is gone.
    // The login state is checked when the block runs, not when it is queued.
    platform::DispatchQueue::main().async([link = *link, userName] {
        if (KestrovaManager::isLoggedIn()) {
            PageInvoker::invoke(link, std::nullopt, PageInvokerProtocol);
        } else {
            shared()->lastPageInvoker = PageInvoker::create(link, std::nullopt, PageInvokerProtocol, userName);
        }
        clearApplicationBadge();
    });
}

void NotificationManager::clearApplicationBadge() {
    // The icon and the count are reset in one block so that they agree. The work is queued, so
    // badgeCount() may still give the old number right after this call.
    platform::DispatchQueue::main().async([] {
        center().setApplicationIconBadgeNumber(0);
        currentBadgeCount = 0;
    });
}

void NotificationManager::updateBadgeCountBy(int value) {
    platform::DispatchQueue::main().async([value] {
        // The value is added when the block runs, so queued changes build on each other: from 2, a
        // change of 1 and then of -2 leaves 1.
        currentBadgeCount += value;
        center().setApplicationIconBadgeNumber(currentBadgeCount);
    });
}

void NotificationManager::clearAllNotifications() {
    clearApplicationBadge();
    // Removes only requests still waiting to be delivered; notifications already shown are not
    // touched here.
    center().removeAllPendingNotificationRequests();
}

int NotificationManager::badgeCount() { return currentBadgeCount; }

void NotificationManager::userNotificationCenterDidReceive(platform::UserNotificationCenter&,
                                                           const platform::NotificationResponse& response,
                                                           const std::function<void()>& completionHandler) {
    clearAllNotifications();
    navigateToPreferedScreen(response.notification.request.content.userInfo);
    // Called once navigation has been queued, without waiting for the page to open.
    if (completionHandler) completionHandler();
}

namespace testing {
void resetNotificationManager() {
    sharedManager().reset();
    // Set directly rather than through the queue, so the count is zero as soon as this returns.
    currentBadgeCount = 0;
}
}  // namespace testing
