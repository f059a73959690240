#pragma once
// Turns the premium tab's decisions into what its screen shows: the layout of a free user or of a member (with
// the greeting and the support hours), the get-started sheet, the support call, the welcome pages and the
// upgrade's failure message. Main thread only.

#include <memory>
#include <string>

#include "Platform/Core/Error.h"

namespace Premium {
struct ViewModel {
    bool premium = false;
    // A member's greeting, with the first name put in; empty for a free user.
    std::string greeting;
    // Whether the support line is staffed now (New York hours).
    bool supportAvailable = false;
};
}  // namespace Premium

class PremiumDisplayLogic {
public:
    virtual ~PremiumDisplayLogic() = default;
    virtual void displayLayout(const Premium::ViewModel& viewModel) = 0;
    virtual void displayGetStartedSheet() = 0;
    virtual void displaySupportCall() = 0;
    virtual void displayWelcomeScene() = 0;
    virtual void displayUpgradeError(const std::string& message) = 0;
};

class PremiumPresentationLogic {
public:
    virtual ~PremiumPresentationLogic() = default;
    virtual void presentLayout(bool premium, const std::string& firstName, bool supportAvailable) = 0;
    virtual void presentGetStartedSheet() = 0;
    virtual void presentSupportCall() = 0;
    virtual void presentWelcomeScene() = 0;
    virtual void presentUpgradeError(const platform::Error& error) = 0;
};

class PremiumPresenter final : public PremiumPresentationLogic {
public:
    std::weak_ptr<PremiumDisplayLogic> viewController;

    void presentLayout(bool premium, const std::string& firstName, bool supportAvailable) override;
    void presentGetStartedSheet() override;
    void presentSupportCall() override;
    void presentWelcomeScene() override;
    void presentUpgradeError(const platform::Error& error) override;
};
