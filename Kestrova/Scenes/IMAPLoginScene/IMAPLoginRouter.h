#pragma once
// The mailbox password screen's route: on to the access instructions screen, found through the registry.
// Nothing happens when the screen is gone or has no stack. Main thread only.

#include <memory>

class IMAPLoginViewController;

class IMAPLoginRoutingLogic {
public:
    virtual ~IMAPLoginRoutingLogic() = default;
    virtual void navigateToIMAPInstructionScreen() = 0;
};

class IMAPLoginRouter : public IMAPLoginRoutingLogic {
public:
    std::weak_ptr<IMAPLoginViewController> viewController;

    void navigateToIMAPInstructionScreen() override;
};
