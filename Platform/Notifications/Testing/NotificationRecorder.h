#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Notifications/UserNotificationCenter.h"

namespace platform::testing {

// Stands in for the desktop: answers authorization as scripted (granted
// unless told otherwise), remembers what was shown, withdrawn and the badge,
// and opens a shown notification as the user would.
class NotificationRecorder final : public NotificationPresenter {
public:
    void setAuthorizationAnswer(bool granted);
    // The authorization options of every request, in order.
    std::vector<unsigned> authorizationRequests() const;
    std::vector<UserNotification> shown() const;
    std::vector<std::string> withdrawn() const;
    std::optional<int> badgeNumber() const;
    // Opens a notification the way a click on it does.
    void open(const std::string& identifier);
    // Closes a shown notification the way the user's close button does.
    void dismiss(const std::string& identifier);

    void requestAuthorization(unsigned options, std::function<void(bool granted)> reply) override;
    void show(const UserNotification& notification) override;
    void withdraw(const std::vector<std::string>& identifiers) override;
    void setBadgeNumber(int number) override;

private:
    mutable std::mutex mutex_;
    bool granted_ = true;
    std::vector<unsigned> requests_;
    std::vector<UserNotification> shown_;
    std::vector<std::string> withdrawn_;
    std::optional<int> badge_;
};

}  // namespace platform::testing
