/*
 * Writes down what a notification center asks of its presenter and plays the user's part in
 * return. The calls are recorded under one mutex and read back as copies, while open and dismiss
 * go to the interaction handler the center installed.
 */
#include "Platform/Notifications/Testing/NotificationRecorder.h"

namespace platform::testing {

void NotificationRecorder::setAuthorizationAnswer(bool granted) {
    std::lock_guard lock(mutex_);
    granted_ = granted;
}

std::vector<unsigned> NotificationRecorder::authorizationRequests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<UserNotification> NotificationRecorder::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<std::string> NotificationRecorder::withdrawn() const {
    std::lock_guard lock(mutex_);
    return withdrawn_;
}

std::optional<int> NotificationRecorder::badgeNumber() const {
    std::lock_guard lock(mutex_);
    return badge_;
}

void NotificationRecorder::open(const std::string& identifier) { interacted(identifier, Interaction::opened); }

void NotificationRecorder::dismiss(const std::string& identifier) { interacted(identifier, Interaction::dismissed); }

void NotificationRecorder::requestAuthorization(unsigned options, std::function<void(bool)> reply) {
    bool granted = false;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(options);
        granted = granted_;
    }
    // Called with the mutex free, so a reply that comes back to the recorder does not lock it
    // twice.
    reply(granted);
}

void NotificationRecorder::show(const UserNotification& notification) {
    std::lock_guard lock(mutex_);
    shown_.push_back(notification);
}

void NotificationRecorder::withdraw(const std::vector<std::string>& identifiers) {
    std::lock_guard lock(mutex_);
    // Appends across calls, so an identifier withdrawn twice is listed twice. The list of shown
    // notifications keeps its entry.
    withdrawn_.insert(withdrawn_.end(), identifiers.begin(), identifiers.end());
}

void NotificationRecorder::setBadgeNumber(int number) {
    std::lock_guard lock(mutex_);
    badge_ = number;
}

}  // namespace platform::testing
