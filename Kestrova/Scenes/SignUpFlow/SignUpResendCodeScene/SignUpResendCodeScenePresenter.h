/*
 * Stands between the resend interactor and its screen: a call on the presentation interface
 * becomes one call on the display interface, or nothing when the screen no longer exists.
 */
#pragma once
// Passes the resend scene's outcomes to its screen unchanged; holds the screen weakly. Main thread only.

#include <memory>
#include <string>

class SignUpResendCodeSceneDisplayLogic {
public:
    virtual ~SignUpResendCodeSceneDisplayLogic() = default;
    virtual void displayNewVerificationCode() = 0;
    // Receives the failures that the interactor classed as fatal; displayError receives the rest.
    virtual void displayPopUpError(const std::string& message) = 0;
    virtual void displayError(const std::string& message) = 0;
};

class SignUpResendCodeScenePresentationLogic {
public:
    virtual ~SignUpResendCodeScenePresentationLogic() = default;
    virtual void presentNewVerificationCode() = 0;
    virtual void presentError(const std::string& message) = 0;
    virtual void presentPopUpError(const std::string& message) = 0;
};

class SignUpResendCodeScenePresenter final : public SignUpResendCodeScenePresentationLogic {
public:
    std::weak_ptr<SignUpResendCodeSceneDisplayLogic> viewController;

    void presentNewVerificationCode() override {
        // The locked pointer keeps the screen alive for the length of the call, and the same holds
        // in the methods below.
        if (auto screen = viewController.lock()) screen->displayNewVerificationCode();
    }
    void presentError(const std::string& message) override {
        if (auto screen = viewController.lock()) screen->displayError(message);
    }
    void presentPopUpError(const std::string& message) override {
        if (auto screen = viewController.lock()) screen->displayPopUpError(message);
    }
};
