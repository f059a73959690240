#pragma once
// The footprint scene's routes: one account's details, the settings list, the connected mailboxes and the
// provider web login, each pushed on the scene's navigation stack, and the inherited route to the allow-inbox-sync
// screen for a mailbox to reconnect. A screen of a flow this build lacks is reported and nothing opens. Holds
// the scene weakly; nothing opens once the scene or its stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/FootprintScene/FootprintInteractor.h"
#include "Kestrova/UI/BaseRouter.h"
#include "Platform/Core/Factory.h"

class FootprintViewController;

class FootprintRoutingLogic : public virtual BaseRouterLogic {
public:
    virtual void navigateToAccountDetails(const std::shared_ptr<AccountModel>& accountModel) = 0;
    virtual void navigateToSettingsScene() = 0;
    virtual void navigateToConnectedEmailScene() = 0;
    virtual void navigateToIMAPWebView() = 0;
};

class FootprintDataPassing {
public:
    virtual ~FootprintDataPassing() = default;
    std::weak_ptr<FootprintDataStore> dataStore;
};

class FootprintRouter final : public BaseRouter, public FootprintRoutingLogic, public FootprintDataPassing {
public:
    std::weak_ptr<FootprintViewController> viewController;

    void navigateToAccountDetails(const std::shared_ptr<AccountModel>& accountModel) override;
    void navigateToSettingsScene() override;
    void navigateToConnectedEmailScene() override;
    void navigateToIMAPWebView() override;

private:
    FootprintRouter() = default;
    friend class platform::Factory;
};
