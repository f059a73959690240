#pragma once
// The notification information page's presenter: the page is static, so there is nothing to present; the role is
// kept so the scene wires like every other. Main thread only.

#include <memory>

// The scene's models: the page shows no data.
struct NotificationInfoScene {};

class NotificationInfoDisplayLogic {
public:
    virtual ~NotificationInfoDisplayLogic() = default;
};

class NotificationInfoPresentationLogic {
public:
    virtual ~NotificationInfoPresentationLogic() = default;
};

class NotificationInfoPresenter final : public NotificationInfoPresentationLogic {
public:
    std::weak_ptr<NotificationInfoDisplayLogic> viewController;
};
