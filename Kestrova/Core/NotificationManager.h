#pragma once
// The app's one contact with the user-notification centre: asks the permission, schedules local notifications
// that carry a deep link and the user name they were raised for, keeps the app icon badge, and routes the link of
// an opened notification (or, on return to the foreground, of the first delivered scan notification) to the
// screens that accept links: at once while a user is logged in, otherwise held until that user has logged in.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/DeeplinkUrl.h"
#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/PageInvoker.h"
#include "Platform/Core/Object.h"
#include "Platform/Notifications/UserNotificationCenter.h"

class KESTROVA_APP_CORE_API NotificationManager final : public platform::Object,
                                                        public platform::UserNotificationCenterDelegate {
public:
    static std::shared_ptr<NotificationManager> shared();

    // The link held while no user is logged in. The main tab screen replays it once the user it names has
    // logged in, and the login screen may hold one of its own.
    std::shared_ptr<PageInvoker> lastPageInvoker;

    // Schedules a notification due in one second, carrying the caller's user info, the link and the logged-in
    // user name (which win over the caller's same-named entries); nothing without a logged-in user name.
    static void generateLocalNotification(const std::string& body, const std::string& title = "", int badgeCount = 0,
                                          platform::NotificationSound sound = platform::NotificationSound::defaultSound,
                                          const std::optional<std::string>& identifier = std::nullopt,
                                          const std::optional<nlohmann::json>& userInfo = std::nullopt,
                                          std::optional<DeeplinkUrl> deeplinkUrl = std::nullopt);
    static void requestPermission();
    static void registerToHandlePushNotification();
    static void checkForDeliveredNotifications();
    static void navigateToPreferedScreen(const nlohmann::json& userInfo);
    static void clearApplicationBadge();
    static void updateBadgeCountBy(int value);
    static void clearAllNotifications();
    static int badgeCount();

    void userNotificationCenterDidReceive(platform::UserNotificationCenter& center,
                                          const platform::NotificationResponse& response,
                                          const std::function<void()>& completionHandler) override;

private:
    NotificationManager() = default;
};

namespace testing {
// Back to process start: no held link, a badge count of 0.
KESTROVA_APP_CORE_API void resetNotificationManager();
}  // namespace testing
