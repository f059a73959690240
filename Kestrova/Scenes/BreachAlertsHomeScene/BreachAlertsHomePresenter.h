#pragma once
// The breach-alert page's presenter. The page shows the account store's selected breach as it stands, so nothing
// is turned into a view model here; the role is kept so the scene wires like every other. Main thread only.

#include <memory>

class BreachAlertsHomeDisplayLogic {
public:
    virtual ~BreachAlertsHomeDisplayLogic() = default;
};

class BreachAlertsHomePresentationLogic {
public:
    virtual ~BreachAlertsHomePresentationLogic() = default;
};

class BreachAlertsHomePresenter final : public BreachAlertsHomePresentationLogic {
public:
    std::weak_ptr<BreachAlertsHomeDisplayLogic> viewController;
};
