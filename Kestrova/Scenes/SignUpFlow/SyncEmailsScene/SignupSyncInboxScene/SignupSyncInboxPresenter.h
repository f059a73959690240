#pragma once
// Passes the outcome of a mailbox sign-in to the allow-inbox-sync screen, unchanged; nothing once the screen has
// gone. Main thread only.

#include <memory>
#include <string>

class SignupSyncInboxDisplayLogic {
public:
    virtual ~SignupSyncInboxDisplayLogic() = default;
    virtual void displayOAuthLoginSuccess() = 0;
    virtual void displayOAuthLoginFailed(const std::string& message) = 0;
    // The provider signed in another mailbox than the one this screen connects.
    virtual void displayOAuthWrongMailbox(const std::string& expected, const std::string& signedIn) = 0;
};

class SignupSyncInboxPresentationLogic {
public:
    virtual ~SignupSyncInboxPresentationLogic() = default;
    virtual void presentOAuthLoginSuccess() = 0;
    virtual void presentOAuthFailed(const std::string& message) = 0;
    virtual void presentOAuthWrongMailbox(const std::string& expected, const std::string& signedIn) = 0;
};

class SignupSyncInboxPresenter final : public SignupSyncInboxPresentationLogic {
public:
    std::weak_ptr<SignupSyncInboxDisplayLogic> viewController;

    void presentOAuthLoginSuccess() override {
        if (auto screen = viewController.lock()) screen->displayOAuthLoginSuccess();
    }
    void presentOAuthFailed(const std::string& message) override {
        if (auto screen = viewController.lock()) screen->displayOAuthLoginFailed(message);
    }
    void presentOAuthWrongMailbox(const std::string& expected, const std::string& signedIn) override {
        if (auto screen = viewController.lock()) screen->displayOAuthWrongMailbox(expected, signedIn);
    }
};
