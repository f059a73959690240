#pragma once
// The connected mailboxes screen's routes: the add-new-mailbox screen is pushed over it, and the back arrow
// pops it. Nothing happens when the screen is gone or has no stack. Main thread only.

#include <memory>

#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailInteractor.h"
#include "Kestrova/UI/BaseRouter.h"

class ConnectedEmailViewController;

class ConnectedEmailRoutingLogic : public virtual BaseRouterLogic {
public:
    virtual void navigateToAddNewEmailsScene() = 0;
    virtual void moveToPreviousViewController() = 0;
};

class ConnectedEmailDataPassing {
public:
    virtual ~ConnectedEmailDataPassing() = default;
    virtual std::shared_ptr<ConnectedEmailDataStore> connectedEmailDataStore() const = 0;
};

class ConnectedEmailRouter : public BaseRouter, public ConnectedEmailRoutingLogic, public ConnectedEmailDataPassing {
public:
    std::weak_ptr<ConnectedEmailViewController> viewController;
    std::weak_ptr<ConnectedEmailDataStore> dataStore;

    std::shared_ptr<ConnectedEmailDataStore> connectedEmailDataStore() const override { return dataStore.lock(); }
    void navigateToAddNewEmailsScene() override;
    void moveToPreviousViewController() override;
};
