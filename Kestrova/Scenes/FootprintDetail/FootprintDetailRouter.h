#pragma once
// The account-list panel's router: one route, to an account's page shown modally over the panel. The panel's own
// flows never take it; account taps go to the footprint screen, whose router opens account pages. Main thread.

#include <memory>

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class AccountModel;
class FootprintDetailViewController;

class FootprintDetailRoutingLogic {
public:
    virtual ~FootprintDetailRoutingLogic() = default;
    virtual void navigateToAccountDetails(const std::shared_ptr<AccountModel>& accountModel) = 0;
};

class FootprintDetailDataPassing {
public:
    virtual ~FootprintDetailDataPassing() = default;
    std::weak_ptr<FootprintDetailDataStore> dataStore;
};

class FootprintDetailRouter : public platform::Object,
                              public FootprintDetailRoutingLogic,
                              public FootprintDetailDataPassing {
public:
    std::weak_ptr<FootprintDetailViewController> viewController;

    // Nothing when the panel is gone or the build has no account page.
    void navigateToAccountDetails(const std::shared_ptr<AccountModel>& accountModel) override;

private:
    FootprintDetailRouter() = default;
    friend class platform::Factory;
};
