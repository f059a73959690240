#pragma once
// The phone step's routes: the code screen (given this screen's flow and number), or the locked-account screen
// after too many forgot-user-name attempts (from the storyboard registry). Main thread only.

#include <memory>

#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class SignUpPhoneNumberSceneViewController;

class SignUpPhoneNumberSceneRoutingLogic {
public:
    virtual ~SignUpPhoneNumberSceneRoutingLogic() = default;
    virtual void navigateToVerificationCodeScreen() = 0;
    virtual void navigateToForgotUserNameLockScene() = 0;
};

class SignUpPhoneNumberSceneDataPassing {
public:
    virtual ~SignUpPhoneNumberSceneDataPassing() = default;
};

class SignUpPhoneNumberSceneRouter : public platform::Object,
                                     public SignUpPhoneNumberSceneRoutingLogic,
                                     public SignUpPhoneNumberSceneDataPassing {
public:
    std::weak_ptr<SignUpPhoneNumberSceneViewController> viewController;

    void navigateToVerificationCodeScreen() override;
    void navigateToForgotUserNameLockScene() override;

protected:
    SignUpPhoneNumberSceneRouter() = default;
    friend class platform::Factory;
};
