#pragma once
// The notification information page's router: the page leads nowhere (its back button pops it itself). Main thread.

#include <memory>

#include "Kestrova/Scenes/NotificationInfoScene/NotificationInfoInteractor.h"

class NotificationInfoViewController;

class NotificationInfoRoutingLogic {
public:
    virtual ~NotificationInfoRoutingLogic() = default;
};

class NotificationInfoDataPassing {
public:
    virtual ~NotificationInfoDataPassing() = default;
    std::weak_ptr<NotificationInfoDataStore> dataStore;
};

class NotificationInfoRouter final : public NotificationInfoRoutingLogic, public NotificationInfoDataPassing {
public:
    std::weak_ptr<NotificationInfoViewController> viewController;
};
