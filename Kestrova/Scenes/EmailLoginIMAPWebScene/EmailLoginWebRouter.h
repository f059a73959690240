#pragma once
// Where the provider web login leads once the user is done: during sign-up on to the scan-progress screen,
// otherwise back down the stack to the connected mailboxes screen. Nothing happens when the screen is gone,
// has no stack, or (going back) no connected mailboxes screen lies under it. Main thread only.

#include <memory>

#include "Kestrova/Scenes/EmailLoginIMAPWebScene/EmailLoginWebInteractor.h"

class EmailLoginWebViewController;

class EmailLoginWebRoutingLogic {
public:
    virtual ~EmailLoginWebRoutingLogic() = default;
    virtual void navigateToStartScanScreen() = 0;
    virtual void navigateToConnectedEmailsScene() = 0;
};

class EmailLoginWebRouter : public EmailLoginWebRoutingLogic {
public:
    std::weak_ptr<EmailLoginWebViewController> viewController;
    std::weak_ptr<EmailLoginWebDataStore> dataStore;

    void navigateToStartScanScreen() override;
    void navigateToConnectedEmailsScene() override;
};
