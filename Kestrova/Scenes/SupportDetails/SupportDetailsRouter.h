#pragma once
// The two ways out of a destructive answer: back to the settings screen on the stack (the help list and the
// answer go with it), or the local sign-out to the welcome and login screens. Nothing happens when the answer
// screen is gone or no settings screen is on its stack. Main thread only.

#include <memory>

class SupportDetailsViewController;

class SupportDetailsRoutingLogic {
public:
    virtual ~SupportDetailsRoutingLogic() = default;
    virtual void navigateToSettingsViewController() = 0;
    virtual void navigateToLoginScene() = 0;
};

class SupportDetailsRouter final : public SupportDetailsRoutingLogic {
public:
    std::weak_ptr<SupportDetailsViewController> viewController;

    void navigateToSettingsViewController() override;
    void navigateToLoginScene() override;
};
