#pragma once
// The premium tab's routes: the premium welcome pages, the premium terms and the settings list, each pushed,
// animated, onto the tab's own stack with nothing handed over. Nothing happens once the screen or its stack is
// gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/Premium/PremiumInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class PremiumViewController;

class PremiumRoutingLogic {
public:
    virtual ~PremiumRoutingLogic() = default;
    virtual void navigateToPremiumUserWelcomeScene() = 0;
    virtual void navigateToPremiumTermsAndConditionScene() = 0;
    virtual void navigateToSettingsScene() = 0;
};

class PremiumDataPassing {
public:
    virtual ~PremiumDataPassing() = default;
    std::weak_ptr<PremiumDataStore> dataStore;
};

class PremiumRouter final : public platform::Object, public PremiumRoutingLogic, public PremiumDataPassing {
public:
    std::weak_ptr<PremiumViewController> viewController;

    void navigateToPremiumUserWelcomeScene() override;
    void navigateToPremiumTermsAndConditionScene() override;
    void navigateToSettingsScene() override;

private:
    PremiumRouter() = default;
    friend class platform::Factory;
};
