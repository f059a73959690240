#pragma once
// The user-name step's routes: on to the e-mail step, and to the terms and privacy pages its agreement text
// links. Each pushes onto the step's stack; the two legal pages report their page view even when nothing could
// be pushed. Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Drawing/Color.h"

class SignUpUserNameViewController;

class SignUpUserNameRoutingLogic {
public:
    virtual ~SignUpUserNameRoutingLogic() = default;
    virtual void navigateToEmailScene() = 0;
    virtual void navigateToTermsAndConditionsScene() = 0;
    virtual void navigateToPrivacyPolicyScene() = 0;
};

class SignUpUserNameDataPassing {
public:
    virtual ~SignUpUserNameDataPassing() = default;
    std::weak_ptr<SignUpUserNameDataStore> dataStore;
};

class SignUpUserNameRouter final : public platform::Object,
                                   public SignUpUserNameRoutingLogic,
                                   public SignUpUserNameDataPassing {
public:
    std::weak_ptr<SignUpUserNameViewController> viewController;

    void navigateToEmailScene() override;
    void navigateToTermsAndConditionsScene() override;
    void navigateToPrivacyPolicyScene() override;
    // A plain bar: no background image, and the tint given (none clears it).
    void setNavBarColor(const std::optional<ui::Color>& color);

protected:
    SignUpUserNameRouter() = default;
    friend class platform::Factory;
};
