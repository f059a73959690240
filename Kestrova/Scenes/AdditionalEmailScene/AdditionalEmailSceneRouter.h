#pragma once
// The add-e-mail form's roads: the unsupported-provider screen over the form, back off the form's stack, and on
// to the allow-inbox-sync screen in its adding flow. Main thread only.

#include <memory>
#include <string>

class AdditionalEmailSceneViewController;

class AdditionalEmailSceneRoutingLogic {
public:
    virtual ~AdditionalEmailSceneRoutingLogic() = default;
    virtual void navigateToUnsupportedEmailScene() = 0;
    virtual void closeAdditionalEmailView() = 0;
    virtual void navigateToSignupSyncInboxScene(const std::string& email) = 0;
};

class AdditionalEmailSceneRouter final : public AdditionalEmailSceneRoutingLogic {
public:
    std::weak_ptr<AdditionalEmailSceneViewController> viewController;

    // Presented modally, animated; nothing is handed over.
    void navigateToUnsupportedEmailScene() override;
    void closeAdditionalEmailView() override;
    // Leaves the first-mailbox flow (even when nothing can be pushed), then pushes the allow-inbox-sync screen
    // with the address as typed.
    void navigateToSignupSyncInboxScene(const std::string& email) override;
};
