#pragma once
// The breach-alert page's one route: the premium tab of the main tab screen, then the page's own stack back to its
// root, so the tab the page was opened from shows its first screen when the user comes back to it. Main thread.

#include <memory>

#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class BreachAlertsHomeViewController;

class BreachAlertsHomeRoutingLogic {
public:
    virtual ~BreachAlertsHomeRoutingLogic() = default;
    virtual void navigateToPremiumScene() = 0;
};

class BreachAlertsHomeDataPassing {
public:
    virtual ~BreachAlertsHomeDataPassing() = default;
    std::weak_ptr<BreachAlertsHomeDataStore> dataStore;
};

class BreachAlertsHomeRouter final : public platform::Object,
                                     public BreachAlertsHomeRoutingLogic,
                                     public BreachAlertsHomeDataPassing {
public:
    std::weak_ptr<BreachAlertsHomeViewController> viewController;

    void navigateToPremiumScene() override;

private:
    BreachAlertsHomeRouter() = default;
    friend class platform::Factory;
};
