#pragma once
// The premium welcome carousel's only way out: it pops itself, so the premium tab it was pushed from shows again.
// Nothing happens once the carousel or its stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeInteractor.h"

class PremiumUserWelcomeViewController;

class PremiumUserWelcomeRoutingLogic {
public:
    virtual ~PremiumUserWelcomeRoutingLogic() = default;
    virtual void navigateToPremiumSupportScene() = 0;
};

class PremiumUserWelcomeDataPassing {
public:
    virtual ~PremiumUserWelcomeDataPassing() = default;
    std::weak_ptr<PremiumUserWelcomeDataStore> dataStore;
};

class PremiumUserWelcomeRouter final : public PremiumUserWelcomeRoutingLogic, public PremiumUserWelcomeDataPassing {
public:
    std::weak_ptr<PremiumUserWelcomeViewController> viewController;

    void navigateToPremiumSupportScene() override;
};
