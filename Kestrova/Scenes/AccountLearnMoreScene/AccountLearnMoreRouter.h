#pragma once
// The learn-more page leads nowhere but back; the router only holds the scene's data store.

#include <memory>

#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMoreInteractor.h"

class AccountLearnMoreViewController;

class AccountLearnMoreRoutingLogic {
public:
    virtual ~AccountLearnMoreRoutingLogic() = default;
};

class AccountLearnMoreRouter final : public AccountLearnMoreRoutingLogic {
public:
    std::weak_ptr<AccountLearnMoreViewController> viewController;
    std::weak_ptr<AccountLearnMoreDataStore> dataStore;
};
