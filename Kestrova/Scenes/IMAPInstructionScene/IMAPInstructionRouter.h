#pragma once
// The access instructions screen's route: on to the provider's web login screen, found through the registry.
// Nothing happens when the screen is gone or has no stack. Main thread only.

#include <memory>

#include "Kestrova/Scenes/IMAPInstructionScene/IMAPInstructionInteractor.h"

class IMAPInstructionViewController;

class IMAPInstructionRoutingLogic {
public:
    virtual ~IMAPInstructionRoutingLogic() = default;
    virtual void navigateToIMAPWebView() = 0;
};

class IMAPInstructionRouter : public IMAPInstructionRoutingLogic {
public:
    std::weak_ptr<IMAPInstructionViewController> viewController;
    std::weak_ptr<IMAPInstructionDataStore> dataStore;

    void navigateToIMAPWebView() override;
};
