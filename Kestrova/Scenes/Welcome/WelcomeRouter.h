#pragma once
// Opens the login screen or the first sign-up step over the welcome screen. The new screen gets no data; when the
// welcome screen is gone or not in a navigation stack, nothing is pushed. Main thread only.

#include <memory>

class WelcomeViewController;

class WelcomeRoutingLogic {
public:
    virtual ~WelcomeRoutingLogic() = default;
    virtual void navigateToLoginScreen() = 0;
    virtual void navigateToSignupScreen() = 0;
};

class WelcomeRouter final : public WelcomeRoutingLogic {
public:
    std::weak_ptr<WelcomeViewController> viewController;

    void navigateToLoginScreen() override;
    void navigateToSignupScreen() override;
};
