#pragma once
// The add-new-mailbox screen's one route: back to the screen under it (the connected mailboxes), animated.
// Nothing happens when the screen is gone or has no stack. Main thread only.

#include <memory>

#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailInteractor.h"

class ConnectedEmailAddNewEmailViewController;

class ConnectedEmailAddNewEmailRoutingLogic {
public:
    virtual ~ConnectedEmailAddNewEmailRoutingLogic() = default;
    virtual void moveToPreviousViewController() = 0;
};

class ConnectedEmailAddNewEmailRouter : public ConnectedEmailAddNewEmailRoutingLogic {
public:
    std::weak_ptr<ConnectedEmailAddNewEmailViewController> viewController;
    std::weak_ptr<ConnectedEmailAddNewEmailDataStore> dataStore;

    void moveToPreviousViewController() override;
};
