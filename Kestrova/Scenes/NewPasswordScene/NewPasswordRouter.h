#pragma once
// Where the new-password scene leaves to: back to the profile screen after a change, the main tab screen after
// the login that follows a reset, or the login screen when that login cannot run or fails. A reset road that
// ends takes its recovery values with it. Nothing happens once the screen or its stack is gone. Main thread only.

#include <memory>

class NewPasswordViewController;

class NewPasswordRoutingLogic {
public:
    virtual ~NewPasswordRoutingLogic() = default;
    virtual void navigateToLoginAndSecurityScene() = 0;
    virtual void navigateToHomeScreen() = 0;
    virtual void navigateToLoginScreen() = 0;
};

class NewPasswordDataPassing {
public:
    virtual ~NewPasswordDataPassing() = default;
};

class NewPasswordRouter final : public NewPasswordRoutingLogic, public NewPasswordDataPassing {
public:
    std::weak_ptr<NewPasswordViewController> viewController;

    void navigateToLoginAndSecurityScene() override;
    void navigateToHomeScreen() override;
    void navigateToLoginScreen() override;
};
