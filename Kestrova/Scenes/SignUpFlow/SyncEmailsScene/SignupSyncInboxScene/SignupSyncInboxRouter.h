#pragma once
// The roads out of the allow-inbox-sync screen: the provider web login page, the scan-progress screen, back to
// the connected-mailboxes screen below it, and the inbox-sync explanation. Each acts on the screen's own
// navigation stack and does nothing once the screen or its stack is gone. Main thread only.

#include <memory>

class SignupSyncInboxViewController;

class SignupSyncInboxRoutingLogic {
public:
    virtual ~SignupSyncInboxRoutingLogic() = default;
    virtual void navigateToIMAPWebView() = 0;
    virtual void navigateToScanningScreen() = 0;
    virtual void navigateBackToConnectedEmailsScene() = 0;
    virtual void navigateToSignupSyncInboxDetailScene() = 0;
    virtual void moveToPreviousViewController() = 0;
};

class SignupSyncInboxRouter final : public SignupSyncInboxRoutingLogic {
public:
    std::weak_ptr<SignupSyncInboxViewController> viewController;

    void navigateToIMAPWebView() override;
    void navigateToScanningScreen() override;
    // Pops to the lowest connected-mailboxes screen on the stack; with none there the stack stays as it is.
    void navigateBackToConnectedEmailsScene() override;
    void navigateToSignupSyncInboxDetailScene() override;
    void moveToPreviousViewController() override;
};
