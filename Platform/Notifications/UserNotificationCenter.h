#pragma once
// Local notifications of the app: authorization, requests with a time-interval
// trigger scheduled on the run loop, the list of delivered notifications, the
// application badge number and a delegate told when a notification falls due
// and when the user opens one. Delivered notifications are shown on the
// desktop where the session offers a notification service; a recorder stands
// in for the desktop in tests. Not for in-process notifications (that is
// NotificationCenter) nor for push notifications. Callbacks and delegate calls
// run on the main queue. Thread-safe.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"
#include "Platform/Core/Object.h"
#include "Platform/Time/Date.h"

namespace platform {

inline constexpr const char* UNErrorDomain = "UNErrorDomain";
namespace UNErrorCode {
inline constexpr int NotificationInvalidNoDate = 1401;
inline constexpr int NotificationInvalidNoContent = 1402;
}  // namespace UNErrorCode

namespace UNAuthorizationOptions {
inline constexpr unsigned badge = 1u << 0;
inline constexpr unsigned sound = 1u << 1;
inline constexpr unsigned alert = 1u << 2;
}  // namespace UNAuthorizationOptions

namespace UNNotificationPresentationOptions {
inline constexpr unsigned none = 0;
inline constexpr unsigned badge = 1u << 0;
inline constexpr unsigned sound = 1u << 1;
inline constexpr unsigned alert = 1u << 2;
}  // namespace UNNotificationPresentationOptions

enum class NotificationSound { none, defaultSound };

struct PLATFORM_CORE_API NotificationContent {
    std::string title;
    std::string body;
    // The application badge number once delivered; none leaves the badge alone.
    std::optional<int> badge;
    NotificationSound sound = NotificationSound::none;
    nlohmann::json userInfo = nlohmann::json::object();
    bool operator==(const NotificationContent&) const = default;
};

// Fires once, `timeInterval` seconds (more than zero) after the request is added.
struct PLATFORM_CORE_API TimeIntervalNotificationTrigger {
    double timeInterval = 0;
    bool operator==(const TimeIntervalNotificationTrigger&) const = default;
};

struct PLATFORM_CORE_API NotificationRequest {
    std::string identifier;
    NotificationContent content;
    TimeIntervalNotificationTrigger trigger;
    bool operator==(const NotificationRequest&) const = default;
};

struct PLATFORM_CORE_API UserNotification {
    Date date;
    NotificationRequest request;
    bool operator==(const UserNotification&) const = default;
};

// The user opened a delivered notification.
struct PLATFORM_CORE_API NotificationResponse {
    UserNotification notification;
    bool operator==(const NotificationResponse&) const = default;
};

class UserNotificationCenter;

class PLATFORM_CORE_API UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    // A notification fell due: answer how to present it. A desktop shows it
    // even while the app's window is in front, so unless told otherwise the
    // alert is shown and the badge and sound applied.
    virtual void userNotificationCenterWillPresent(UserNotificationCenter& center, const UserNotification& notification,
                                                   const std::function<void(unsigned options)>& completionHandler);
    // The user opened a notification; call the handler when done with it.
    virtual void userNotificationCenterDidReceive(UserNotificationCenter& center, const NotificationResponse& response,
                                                  const std::function<void()>& completionHandler);
};

// Shows delivered notifications to the user: the desktop's notification
// service in the app, a recorder in tests.
class PLATFORM_CORE_API NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    // Whether the user grants notifications for `options`.
    virtual void requestAuthorization(unsigned options, std::function<void(bool granted)> reply) = 0;
    virtual void show(const UserNotification& notification) = 0;
    virtual void withdraw(const std::vector<std::string>& identifiers) = 0;
    virtual void setBadgeNumber(int number) = 0;
    enum class Interaction { opened, dismissed };
    // The center to tell when the user opens or dismisses a shown
    // notification, with its identifier; from any thread.
    void setInteractionHandler(std::function<void(const std::string& identifier, Interaction)> handler);

protected:
    void interacted(const std::string& identifier, Interaction interaction);

private:
    std::mutex mutex_;
    std::function<void(const std::string&, Interaction)> interactionHandler_;
};

class PLATFORM_CORE_API UserNotificationCenter final : public Object {
public:
    // The app's center, shown on the desktop, made on first use.
    static UserNotificationCenter& current();
    static std::shared_ptr<UserNotificationCenter> create(std::shared_ptr<NotificationPresenter> presenter);

    explicit UserNotificationCenter(std::shared_ptr<NotificationPresenter> presenter);

    // Held weakly, as the phone platform does.
    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate);
    std::shared_ptr<UserNotificationCenterDelegate> delegate() const;

    void requestAuthorization(unsigned options,
                              std::function<void(bool granted, std::optional<Error> error)> completionHandler);

    // Schedules the request; a pending request with the same identifier is
    // replaced. The handler (optional) gets an error for an empty identifier
    // or a trigger interval that is not a positive number.
    void add(const NotificationRequest& request,
             std::function<void(std::optional<Error> error)> completionHandler = nullptr);
    void getPendingNotificationRequests(std::function<void(std::vector<NotificationRequest>)> completionHandler);
    void removePendingNotificationRequests(const std::vector<std::string>& identifiers);
    void removeAllPendingNotificationRequests();

    // Oldest first; a delivery replaces a delivered notification of the same identifier.
    void getDeliveredNotifications(std::function<void(std::vector<UserNotification>)> completionHandler);
    void removeDeliveredNotifications(const std::vector<std::string>& identifiers);
    void removeAllDeliveredNotifications();

    int applicationIconBadgeNumber() const;
    // Negative numbers count as 0.
    void setApplicationIconBadgeNumber(int number);

private:
    struct Pending;
    void setup();
    void deliver(const std::string& identifier, std::uint64_t generation);
    void interact(const std::string& identifier, NotificationPresenter::Interaction interaction);

    std::shared_ptr<NotificationPresenter> presenter_;
    mutable std::mutex mutex_;
    std::weak_ptr<UserNotificationCenterDelegate> delegate_;
    std::map<std::string, std::shared_ptr<Pending>> pending_;
    std::vector<UserNotification> delivered_;
    int badgeNumber_ = 0;
    std::uint64_t nextGeneration_ = 1;
};

namespace testing {
// Makes UserNotificationCenter::current() answer with `center` (for the app's
// tests, one on a NotificationRecorder); nullptr goes back to the app's center.
PLATFORM_CORE_API void setCurrentUserNotificationCenter(std::shared_ptr<UserNotificationCenter> center);
}  // namespace testing

}  // namespace platform
