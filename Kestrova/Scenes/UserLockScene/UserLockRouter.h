#pragma once
// The locked-account screen leads nowhere but back; the router carries the scene's data store.

#include <memory>

#include "Kestrova/Scenes/UserLockScene/UserLockInteractor.h"

class UserLockViewController;

class UserLockRoutingLogic {
public:
    virtual ~UserLockRoutingLogic() = default;
};

class UserLockDataPassing {
public:
    virtual ~UserLockDataPassing() = default;
    std::weak_ptr<UserLockDataStore> dataStore;
};

class UserLockRouter final : public UserLockRoutingLogic, public UserLockDataPassing {
public:
    std::weak_ptr<UserLockViewController> viewController;
};
