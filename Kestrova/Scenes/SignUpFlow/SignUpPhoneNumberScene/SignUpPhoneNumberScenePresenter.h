/*
 * Stands between the phone step's interactor and its screen. The interactor calls the presentation
 * interface, and the presenter answers each call with one call on the display interface, or with
 * nothing when the screen is already gone; no outcome is stored for later.
 */
#pragma once
// Passes the phone step's outcomes to its screen unchanged; holds the screen weakly. Main thread only.

#include <memory>
#include <string>

class SignUpPhoneNumberSceneDisplayLogic {
public:
    virtual ~SignUpPhoneNumberSceneDisplayLogic() = default;
    // The message comes first and the title second; for a connection failure the message is empty
    // and the title carries the error's text.
    virtual void displayError(const std::string& message, const std::string& title) = 0;
    virtual void displaySignUpSuccess() = 0;
    virtual void displayForgotUserNameSuccess(const std::string& phoneNumber) = 0;
    virtual void displayForgotUserNameLockScene() = 0;
};

class SignUpPhoneNumberScenePresentationLogic {
public:
    virtual ~SignUpPhoneNumberScenePresentationLogic() = default;
    virtual void presentNextScene() = 0;
    virtual void presentPopUpError(const std::string& message, const std::string& title) = 0;
    virtual void presentForgotUserNameSuccess(const std::string& phoneNumber) = 0;
    virtual void presentForgotUserNameMaxAttempts() = 0;
};

class SignUpPhoneNumberScenePresenter final : public SignUpPhoneNumberScenePresentationLogic {
public:
    // The screen owns the interactor and the interactor owns this presenter, so a strong pointer
    // back to the screen would close a cycle and none of them would be released.
    std::weak_ptr<SignUpPhoneNumberSceneDisplayLogic> viewController;

    void presentNextScene() override {
        if (auto screen = viewController.lock()) screen->displaySignUpSuccess();
    }
    void presentPopUpError(const std::string& message, const std::string& title) override {
        if (auto screen = viewController.lock()) screen->displayError(message, title);
    }
    void presentForgotUserNameSuccess(const std::string& phoneNumber) override {
        if (auto screen = viewController.lock()) screen->displayForgotUserNameSuccess(phoneNumber);
    }
    void presentForgotUserNameMaxAttempts() override {
        if (auto screen = viewController.lock()) screen->displayForgotUserNameLockScene();
    }
};
