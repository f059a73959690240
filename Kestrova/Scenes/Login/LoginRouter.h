#pragma once
// The login screen's routes to the scenes that follow it: the main tab screen, the locked-account screen, sign-up
// (rebuilt on top of the welcome screen), the one-time-code step, need-help, inbox sync and the ZIP-code step.
// Every route uses the login screen's navigation stack and does nothing once the screen or its stack is gone.
// Main thread only.

#include <memory>

#include "Kestrova/Scenes/Login/LoginInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class LoginViewController;

class LoginRoutingLogic {
public:
    virtual ~LoginRoutingLogic() = default;
    virtual void navigateToMainTabBarScene() = 0;
    virtual void navigateToUserLockScreen() = 0;
    virtual void navigateToSignUpFullNameScene() = 0;
    virtual void navigateToVerificationCodeScreen() = 0;
    virtual void navigateToNeedHelpLoginScene() = 0;
    virtual void navigateToEmailScanScene() = 0;
    virtual void navigateToZipcodeScene() = 0;
};

class LoginDataPassing {
public:
    virtual ~LoginDataPassing() = default;
    std::weak_ptr<LoginDataStore> dataStore;
};

class LoginRouter final : public platform::Object, public LoginRoutingLogic, public LoginDataPassing {
public:
    static std::shared_ptr<LoginRouter> create() { return platform::Factory::make<LoginRouter>(); }

    std::weak_ptr<LoginViewController> viewController;

    void navigateToMainTabBarScene() override;
    void navigateToUserLockScreen() override;
    void navigateToSignUpFullNameScene() override;
    void navigateToVerificationCodeScreen() override;
    void navigateToNeedHelpLoginScene() override;
    void navigateToEmailScanScene() override;
    void navigateToZipcodeScene() override;

private:
    LoginRouter() = default;
    friend class platform::Factory;
};
