#pragma once
// The privacy-policy page leads nowhere but back; the router carries the scene's data store.

#include <memory>

#include "Kestrova/Scenes/AccountsPrivacyPolicyScene/AccountsPrivacyPolicyInteractor.h"

class AccountsPrivacyPolicyViewController;

class AccountsPrivacyPolicyRoutingLogic {
public:
    virtual ~AccountsPrivacyPolicyRoutingLogic() = default;
};

class AccountsPrivacyPolicyDataPassing {
public:
    virtual ~AccountsPrivacyPolicyDataPassing() = default;
    std::weak_ptr<AccountsPrivacyPolicyDataStore> dataStore;
};

class AccountsPrivacyPolicyRouter final : public AccountsPrivacyPolicyRoutingLogic,
                                          public AccountsPrivacyPolicyDataPassing {
public:
    std::weak_ptr<AccountsPrivacyPolicyViewController> viewController;
};
