#pragma once
// The premium terms screen's one route: back to the screen below, without animation. Nothing happens once the
// screen or its stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionInteractor.h"

class PremiumTermsAndConditionViewController;

class PremiumTermsAndConditionRoutingLogic {
public:
    virtual ~PremiumTermsAndConditionRoutingLogic() = default;
    virtual void moveToPreviousViewController() = 0;
};

class PremiumTermsAndConditionDataPassing {
public:
    virtual ~PremiumTermsAndConditionDataPassing() = default;
    std::weak_ptr<PremiumTermsAndConditionDataStore> dataStore;
};

class PremiumTermsAndConditionRouter final : public PremiumTermsAndConditionRoutingLogic,
                                             public PremiumTermsAndConditionDataPassing {
public:
    std::weak_ptr<PremiumTermsAndConditionViewController> viewController;

    void moveToPreviousViewController() override;
};
