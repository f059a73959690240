/*
 * Schedules notifications, keeps the pending and delivered lists, and passes the user's clicks to
 * the delegate. An added request waits for a main queue timer, then moves to the delivered list,
 * and the delegate's answer decides whether the presenter shows it. Clicks come back through the
 * presenter's interaction handler and are handled on the main queue. The center's mutex guards its
 * lists, delegate and badge number, and is released before a delegate, presenter or completion
 * handler is called, so these may call the center again.
 */
#include "Platform/Notifications/UserNotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace platform {

namespace detail {
// The desktop's notification service where the session bus offers one.
std::shared_ptr<NotificationPresenter> makeDesktopNotificationPresenter();
}  // namespace detail

namespace {
std::mutex currentMutex;
std::shared_ptr<UserNotificationCenter> currentCenter;
std::shared_ptr<UserNotificationCenter> currentOverride;

constexpr unsigned showEverything = UNNotificationPresentationOptions::alert |
                                    UNNotificationPresentationOptions::sound | UNNotificationPresentationOptions::badge;

Error invalidRequest(int code, const std::string& description) { return Error{UNErrorDomain, code, description}; }
}  // namespace

// A delegate that does not override this gets the same result as having no delegate: everything is
// presented.
void UserNotificationCenterDelegate::userNotificationCenterWillPresent(
    UserNotificationCenter&, const UserNotification&, const std::function<void(unsigned)>& completionHandler) {
    completionHandler(showEverything);
}

void UserNotificationCenterDelegate::userNotificationCenterDidReceive(UserNotificationCenter&,
                                                                      const NotificationResponse&,
                                                                      const std::function<void()>& completionHandler) {
    completionHandler();
}

void NotificationPresenter::setInteractionHandler(std::function<void(const std::string&, Interaction)> handler) {
    std::lock_guard lock(mutex_);
    interactionHandler_ = std::move(handler);
}

// Works on a copy of the handler taken under the lock, so the handler may itself call
// setInteractionHandler. A handler replaced at that moment can therefore still run once more.
void NotificationPresenter::interacted(const std::string& identifier, Interaction interaction) {
    std::function<void(const std::string&, Interaction)> handler;
    {
        std::lock_guard lock(mutex_);
        handler = interactionHandler_;
    }
    if (handler) handler(identifier, interaction);
}

// One request waiting for its timer. The generation also records the order of adding, by which
// getPendingNotificationRequests sorts.
struct UserNotificationCenter::Pending {
    NotificationRequest request;
    // Tells a replaced or removed request's timer block that it is stale.
    std::uint64_t generation;
};

UserNotificationCenter& UserNotificationCenter::current() {
    std::lock_guard lock(currentMutex);
    // The override is looked at first, so while one is set the desktop presenter is not created on
    // its account.
    if (currentOverride) return *currentOverride;
    if (!currentCenter) currentCenter = create(detail::makeDesktopNotificationPresenter());
    return *currentCenter;
}

std::shared_ptr<UserNotificationCenter> UserNotificationCenter::create(
    std::shared_ptr<NotificationPresenter> presenter) {
    auto center = std::make_shared<UserNotificationCenter>(std::move(presenter));
    // Kept out of the constructor because no shared_ptr owns the center there yet, and the handler
    // needs a weak pointer to it.
    center->setup();
    return center;
}

UserNotificationCenter::UserNotificationCenter(std::shared_ptr<NotificationPresenter> presenter)
    : presenter_(std::move(presenter)) {}

void UserNotificationCenter::setup() {
    // The handler holds the center weakly: a presenter that outlives its
    // center reports to nobody rather than to freed memory.
    presenter_->setInteractionHandler(
        [weak = weakSelf(this)](const std::string& identifier, NotificationPresenter::Interaction interaction) {
            // The desktop reports clicks on a thread of its own.
            DispatchQueue::main().async([weak, identifier, interaction] {
                // Locked only once the block runs: a center destroyed between the click and this
                // moment just misses the click.
                if (auto self = weak.lock()) self->interact(identifier, interaction);
            });
        });
}

void UserNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<UserNotificationCenterDelegate> UserNotificationCenter::delegate() const {
    std::lock_guard lock(mutex_);
    // The caller gets a strong pointer, which keeps the delegate alive through the call made on
    // it; null means none is set or it is gone.
    return delegate_.lock();
}

void UserNotificationCenter::requestAuthorization(unsigned options,
                                                  std::function<void(bool, std::optional<Error>)> completionHandler) {
    // Whatever thread the presenter answers on, the handler runs on the main queue. A refusal
    // arrives as false with no error.
    presenter_->requestAuthorization(options, [handler = std::move(completionHandler)](bool granted) {
        if (handler) DispatchQueue::main().async([handler, granted] { handler(granted, std::nullopt); });
    });
}

void UserNotificationCenter::add(const NotificationRequest& request,
                                 std::function<void(std::optional<Error>)> completionHandler) {
    std::optional<Error> error;
    const double interval = request.trigger.timeInterval;
    // The identifier is checked first, so a request lacking both reports the missing identifier.
    // The isfinite test is needed for NaN, which would pass the comparison with zero.
    if (request.identifier.empty())
        error = invalidRequest(UNErrorCode::NotificationInvalidNoContent, "The notification has no identifier.");
    else if (!std::isfinite(interval) || interval <= 0)
        error = invalidRequest(UNErrorCode::NotificationInvalidNoDate, "The trigger interval must be more than zero.");

    if (!error) {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(mutex_);
            // Adding an identifier again replaces its entry but leaves the old timer running. If
            // "a" is added for 10 seconds as generation 7 and again 4 seconds later as generation
            // 8, the first timer finds 8 at second 10 and returns; the second delivers at second
            // 14.
            generation = nextGeneration_++;
            pending_[request.identifier] = std::make_shared<Pending>(Pending{request, generation});
        }
        DispatchQueue::main().asyncAfter(
            interval, platform::bindWeak(this, &UserNotificationCenter::deliver, request.identifier, generation));
    }
    // Reports only whether the request was accepted, without waiting for its delivery.
    if (completionHandler) DispatchQueue::main().async([completionHandler, error] { completionHandler(error); });
}

void UserNotificationCenter::deliver(const std::string& identifier, std::uint64_t generation) {
    UserNotification notification;
    {
        std::lock_guard lock(mutex_);
        const auto found = pending_.find(identifier);
        if (found == pending_.end() || found->second->generation != generation) return;
        notification = UserNotification{Date::now(), std::move(found->second->request)};
        pending_.erase(found);
        // Keeps at most one delivered entry per identifier, which interact relies on when it stops
        // at the first match. A repeated notification moves to the end of the list.
        std::erase_if(delivered_, [&](const UserNotification& old) { return old.request.identifier == identifier; });
        delivered_.push_back(notification);
    }
    // The delegate may keep this block and answer later, so it holds the center weakly and a
    // notification of its own. The flag is shared because copies of the block must count as one
    // answer.
    auto present = [weak = weakSelf(this), notification,
                    answered = std::make_shared<std::atomic<bool>>(false)](unsigned options) {
        auto self = weak.lock();
        // exchange returns the earlier value: the first answer reads false and goes on, a second
        // reads true and is ignored.
        if (!self || answered->exchange(true)) return;
        const auto& badge = notification.request.content.badge;
        // Content without a badge leaves the current number alone. With options 0 nothing is
        // presented, yet the notification stays in the delivered list.
        if ((options & UNNotificationPresentationOptions::badge) && badge) self->setApplicationIconBadgeNumber(*badge);
        if (options & UNNotificationPresentationOptions::alert) self->presenter_->show(notification);
    };
    if (auto delegate = this->delegate()) delegate->userNotificationCenterWillPresent(*this, notification, present);
    else present(showEverything);
}

void UserNotificationCenter::interact(const std::string& identifier, NotificationPresenter::Interaction interaction) {
    std::optional<UserNotification> notification;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(
            delivered_.begin(), delivered_.end(),
            [&](const UserNotification& notification) { return notification.request.identifier == identifier; });
        if (found == delivered_.end()) return;  // removed meanwhile
        // An opened or dismissed notification leaves the list, as on the phone.
        notification = *found;
        // The copy above has to come first, since erasing invalidates the iterator. A second
        // report for the same notification then finds nothing and is ignored.
        delivered_.erase(found);
    }
    // A dismissal only takes the notification off the list; the delegate hears of opened ones
    // alone.
    if (interaction != NotificationPresenter::Interaction::opened) return;
    if (auto delegate = this->delegate())
        delegate->userNotificationCenterDidReceive(*this, NotificationResponse{*notification}, [] {});
}

void UserNotificationCenter::getPendingNotificationRequests(
    std::function<void(std::vector<NotificationRequest>)> completionHandler) {
    std::vector<std::shared_ptr<Pending>> pending;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [identifier, entry] : pending_) pending.push_back(entry);
    }
    // Gives the order of adding: after "a", "b" and "a" again, the result is "b", "a", because the
    // second "a" has a newer generation.
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a->generation < b->generation; });
    std::vector<NotificationRequest> requests;
    for (const auto& entry : pending) requests.push_back(entry->request);
    DispatchQueue::main().async([completionHandler, requests = std::move(requests)] { completionHandler(requests); });
}

void UserNotificationCenter::removePendingNotificationRequests(const std::vector<std::string>& identifiers) {
    std::lock_guard lock(mutex_);
    // An unknown identifier is skipped. The timer is not cancelled; it fires, finds no entry and
    // does nothing.
    for (const auto& identifier : identifiers) pending_.erase(identifier);
}

void UserNotificationCenter::removeAllPendingNotificationRequests() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

void UserNotificationCenter::getDeliveredNotifications(
    std::function<void(std::vector<UserNotification>)> completionHandler) {
    std::vector<UserNotification> delivered;
    {
        std::lock_guard lock(mutex_);
        // The handler receives the list as it was at this call, not as it is when the main queue
        // gets to it.
        delivered = delivered_;
    }
    DispatchQueue::main().async(
        [completionHandler, delivered = std::move(delivered)] { completionHandler(delivered); });
}

void UserNotificationCenter::removeDeliveredNotifications(const std::vector<std::string>& identifiers) {
    std::vector<std::string> removed;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(delivered_, [&](const UserNotification& notification) {
            const auto& identifier = notification.request.identifier;
            if (std::find(identifiers.begin(), identifiers.end(), identifier) == identifiers.end()) return false;
            // Collects only what was really in the list, so the presenter is not asked to withdraw
            // identifiers the center does not hold as delivered.
            removed.push_back(identifier);
            return true;
        });
    }
    if (!removed.empty()) presenter_->withdraw(removed);
}

void UserNotificationCenter::removeAllDeliveredNotifications() {
    std::vector<std::string> removed;
    {
        std::lock_guard lock(mutex_);
        for (const auto& notification : delivered_) removed.push_back(notification.request.identifier);
        delivered_.clear();
    }
    if (!removed.empty()) presenter_->withdraw(removed);
}

int UserNotificationCenter::applicationIconBadgeNumber() const {
    std::lock_guard lock(mutex_);
    return badgeNumber_;
}

void UserNotificationCenter::setApplicationIconBadgeNumber(int number) {
    // Negative numbers count as no badge: -3 is stored and passed on as 0.
    number = std::max(0, number);
    {
        std::lock_guard lock(mutex_);
        badgeNumber_ = number;
    }
    presenter_->setBadgeNumber(number);
}

namespace testing {

void setCurrentUserNotificationCenter(std::shared_ptr<UserNotificationCenter> center) {
    std::lock_guard lock(currentMutex);
    // A null center ends the override, and current() goes back to the default one.
    currentOverride = std::move(center);
}

}  // namespace testing
}  // namespace platform
