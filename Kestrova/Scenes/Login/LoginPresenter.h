#pragma once
// Turns the login chain's outcomes and the person's actions on the login screen into calls on that screen, and maps
// service error codes to its messages. It serves the login screen alone: the new-password screen, which runs the
// same chain after a reset, has a presenter of its own (NewPasswordLoginPresenter). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/LocalAuthManager.h"
#include "Platform/Core/Error.h"

// What the login chain's outcomes may ask of a screen: the part the new-password screen shares with the login screen.
class LoginDisplayLogic {
public:
    virtual ~LoginDisplayLogic() = default;
    virtual void displayHomeScreen() = 0;
    virtual void displayAlertError(const std::string& message, const std::optional<std::string>& title) = 0;
    virtual void displayLockedOutScreen() {}
};

// The login screen's whole display interface.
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
    std::weak_ptr<LoginScreenDisplayLogic> viewController;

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
};
