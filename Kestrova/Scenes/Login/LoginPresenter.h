#pragma once
// Turns the login chain's outcomes into calls on the screen that started it, and maps service error codes to the
// login screen's messages. Serves the login screen and, with the same class, the new-password screen of the
// recovery flows, to which only the home screen and error alerts reach. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/LocalAuthManager.h"
#include "Platform/Core/Error.h"

// What the login chain's presenter may ask of a screen. Screens other than the login screen adopt only this.
class LoginDisplayLogic {
public:
    virtual ~LoginDisplayLogic() = default;
    virtual void displayHomeScreen() = 0;
    virtual void displayAlertError(const std::string& message, const std::optional<std::string>& title) = 0;
    virtual void displayLockedOutScreen() {}
};

// The login screen's whole display interface: the presenter reaches these only on the login screen itself.
class LoginScreenDisplayLogic : public LoginDisplayLogic {
public:
    virtual void displayIncorrectCredentialsError(const std::string& message) = 0;
    virtual void displayUserLockError() = 0;
    virtual void displayUnverifiedUserAlert() = 0;
    virtual void displayIncompleteScan() = 0;

    // What the screen shows of the person's own actions and of the biometric login. Each defaults to nothing.
    virtual void displayLoginStarted() {}
    virtual void displayBiometricLoginStarted() {}
    virtual void displayRememberMe(bool /*checked*/) {}
    virtual void displayLocalAuthButton(const std::optional<std::string>& /*imageName*/) {}
    virtual void displayPasswordButtons(bool /*passwordTyped*/) {}
    virtual void displayTypedLogin() {}
    virtual void displayLocalAuthPrompt() {}
    virtual void displayBiometricUserName(const std::string& /*userName*/) {}
};

class LoginPresentationLogic {
public:
    virtual ~LoginPresentationLogic() = default;
    virtual void presentHomeScreen() = 0;
    virtual void presentError(const platform::Error& error) = 0;
    virtual void presentSystemError(const std::string& message) = 0;
    virtual void presentLockedOutScreen() = 0;
    virtual void presentEmailScanScene() = 0;

    // Outcomes of the person's actions that only the login screen shows; each defaults to nothing.
    virtual void presentLoginStarted() {}
    virtual void presentBiometricLoginStarted() {}
    virtual void presentRememberMe(bool /*checked*/) {}
    virtual void presentLocalAuthButton(LocalAuthManager::BiometricType /*type*/) {}
    virtual void presentPasswordTyped(bool /*hasText*/) {}
    virtual void presentTypedLogin() {}
    virtual void presentLocalAuthPrompt() {}
    virtual void presentBiometricUserName(const std::string& /*userName*/) {}
    virtual void presentLocalAuthUnsupported(const std::string& /*message*/) {}
};

class LoginPresenter final : public LoginPresentationLogic {
public:
    std::weak_ptr<LoginDisplayLogic> viewController;

    void presentHomeScreen() override;
    void presentError(const platform::Error& error) override;
    void presentSystemError(const std::string& message) override;
    void presentLockedOutScreen() override;
    void presentEmailScanScene() override;
    void presentLoginStarted() override;
    void presentBiometricLoginStarted() override;
    void presentRememberMe(bool checked) override;
    void presentLocalAuthButton(LocalAuthManager::BiometricType type) override;
    void presentPasswordTyped(bool hasText) override;
    void presentTypedLogin() override;
    void presentLocalAuthPrompt() override;
    void presentBiometricUserName(const std::string& userName) override;
    void presentLocalAuthUnsupported(const std::string& message) override;

private:
    std::shared_ptr<LoginScreenDisplayLogic> loginScreen() const;
};
