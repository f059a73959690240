#pragma once
// The breach-alert page's interactor. The page calls no service and changes nothing in the store; the role is kept
// so the scene wires like every other. Main thread only.

#include <memory>

#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomePresenter.h"

class BreachAlertsHomeBusinessLogic {
public:
    virtual ~BreachAlertsHomeBusinessLogic() = default;
};

class BreachAlertsHomeDataStore {
public:
    virtual ~BreachAlertsHomeDataStore() = default;
};

class BreachAlertsHomeInteractor final : public BreachAlertsHomeBusinessLogic, public BreachAlertsHomeDataStore {
public:
    std::shared_ptr<BreachAlertsHomePresentationLogic> presenter;
};
