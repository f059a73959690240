#pragma once
// Tells the welcome screen to show the forced-update alert, while the screen still exists. Main thread only.

#include <memory>

class WelcomeDisplayLogic {
public:
    virtual ~WelcomeDisplayLogic() = default;
    virtual void displayForceUpgradeMessage() = 0;
};

class WelcomePresentationLogic {
public:
    virtual ~WelcomePresentationLogic() = default;
    virtual void presentUpdateRequiredMessage() = 0;
};

class WelcomePresenter final : public WelcomePresentationLogic {
public:
    std::weak_ptr<WelcomeDisplayLogic> viewController;

    void presentUpdateRequiredMessage() override {
        if (auto screen = viewController.lock()) screen->displayForceUpgradeMessage();
    }
};
