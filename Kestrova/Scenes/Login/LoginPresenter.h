#pragma once
// Turns the login chain's outcomes into calls on the screen that started it, and maps service error codes to the
// login screen's messages. Serves the login screen and, with the same class, the new-password screen of the
// recovery flows, to which only the home screen and error alerts reach. Main thread only.

#include <memory>
#include <optional>
#include <string>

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
};

class LoginPresentationLogic {
public:
    virtual ~LoginPresentationLogic() = default;
    virtual void presentHomeScreen() = 0;
    virtual void presentError(const platform::Error& error) = 0;
    virtual void presentSystemError(const std::string& message) = 0;
    virtual void presentLockedOutScreen() = 0;
    virtual void presentEmailScanScene() = 0;
};

class LoginPresenter final : public LoginPresentationLogic {
public:
    std::weak_ptr<LoginDisplayLogic> viewController;

    void presentHomeScreen() override;
    void presentError(const platform::Error& error) override;
    void presentSystemError(const std::string& message) override;
    void presentLockedOutScreen() override;
    void presentEmailScanScene() override;

private:
    std::shared_ptr<LoginScreenDisplayLogic> loginScreen() const;
};
