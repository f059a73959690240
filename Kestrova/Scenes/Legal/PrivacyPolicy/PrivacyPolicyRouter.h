#pragma once
// The sign-up privacy-policy page's one route: the terms and conditions, on the legal document screen, with the
// bar's colour set for it. Nothing is pushed when the page is gone or has no stack. Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyInteractor.h"
#include "Platform/UI/Drawing/Color.h"

class PrivacyPolicyViewController;

class PrivacyPolicyRoutingLogic {
public:
    virtual ~PrivacyPolicyRoutingLogic() = default;
    virtual void navigateToTermsAndConditionsScene() = 0;
};

class PrivacyPolicyRouter final : public PrivacyPolicyRoutingLogic {
public:
    std::weak_ptr<PrivacyPolicyViewController> viewController;
    std::weak_ptr<PrivacyPolicyDataStore> dataStore;

    void navigateToTermsAndConditionsScene() override;
    void setNavBarColor(const ui::Color& color);
};
