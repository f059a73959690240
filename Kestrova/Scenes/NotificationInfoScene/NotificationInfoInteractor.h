#pragma once
// The notification information page's interactor: the page calls no service and stores nothing; the role is kept
// so the scene wires like every other. Main thread only.

#include <memory>

#include "Kestrova/Scenes/NotificationInfoScene/NotificationInfoPresenter.h"

class NotificationInfoBusinessLogic {
public:
    virtual ~NotificationInfoBusinessLogic() = default;
};

class NotificationInfoDataStore {
public:
    virtual ~NotificationInfoDataStore() = default;
};

class NotificationInfoInteractor final : public NotificationInfoBusinessLogic, public NotificationInfoDataStore {
public:
    std::shared_ptr<NotificationInfoPresentationLogic> presenter;
};
