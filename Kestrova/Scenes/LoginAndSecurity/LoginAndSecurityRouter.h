#pragma once
// The profile-and-login screen's routes: the password change (the recovery flow's new-password screen, found
// through the storyboard registry) and back to the settings list. Nothing happens when the screen is gone or
// has no stack. Main thread only.

#include <memory>

class LoginAndSecurityViewController;

class LoginAndSecurityRoutingLogic {
public:
    virtual ~LoginAndSecurityRoutingLogic() = default;
    virtual void navigateToChangePasswordScene() = 0;
    virtual void navigateToSettingsScene() = 0;
};

class LoginAndSecurityRouter final : public LoginAndSecurityRoutingLogic {
public:
    std::weak_ptr<LoginAndSecurityViewController> viewController;

    void navigateToChangePasswordScene() override;
    void navigateToSettingsScene() override;
};
