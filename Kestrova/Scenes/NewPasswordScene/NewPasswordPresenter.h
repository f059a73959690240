#pragma once
// Turns each outcome of the new-password scene into one call on its screen, and carries the login chain that
// follows a reset to the same screen. A presentation that arrives after the screen is gone is dropped.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginPresenter.h"
#include "Kestrova/Core/ComplexityChecker/CustomMessage.h"
#include "Platform/Core/Error.h"

class NewPasswordDisplayLogic {
public:
    virtual ~NewPasswordDisplayLogic() = default;
    virtual void displayPasswordUpdateSuccess() = 0;
    virtual void showActivityIndicator() = 0;
    virtual void hideActivityIndicator() = 0;
    virtual void displayMessages(const std::vector<CustomMessage>& newPasswordMessage,
                                 const std::vector<CustomMessage>& confirmationMessages, bool passwordValid) = 0;
    virtual void displayAlert(const std::string& title, const std::string& message, const std::string& buttonTitle) = 0;
    virtual void displayInvalidOTPAlert() = 0;
    virtual void displayCannotReuseOldPasswordAlert() = 0;
    virtual void displaySilentLoginError(const std::string& message) = 0;
    virtual void displayFatalError() = 0;
    virtual void displayLastScreen() = 0;
    virtual void displayError(const platform::Error& error) = 0;
};

class NewPasswordPresentationLogic {
public:
    virtual ~NewPasswordPresentationLogic() = default;
    virtual void presentSaveNewPasswordSuccess() = 0;
    virtual void presentSaveNewPasswordError() = 0;
    virtual void presentOldPasswordNotConfirmed() = 0;
    // The current password could not be checked because the device is offline.
    virtual void presentConnectionError(const platform::Error& error) = 0;
    virtual void presentMessages(const std::vector<CustomMessage>& newPasswordMessage,
                                 const std::vector<CustomMessage>& confirmationMessages, bool passwordValid) = 0;
    virtual void presentSilentLoginError(const std::string& message) = 0;
    virtual void presentLastScreen() = 0;
    virtual void presentInvalidOTPError() = 0;
    virtual void presentFatalError() = 0;
    virtual void presentError(const platform::Error& error) = 0;
};

class NewPasswordPresenter final : public NewPasswordPresentationLogic {
public:
    std::weak_ptr<NewPasswordDisplayLogic> viewController;

    void presentSaveNewPasswordSuccess() override;
    void presentSaveNewPasswordError() override;
    void presentOldPasswordNotConfirmed() override;
    void presentConnectionError(const platform::Error& error) override;
    void presentMessages(const std::vector<CustomMessage>& newPasswordMessage,
                         const std::vector<CustomMessage>& confirmationMessages, bool passwordValid) override;
    void presentSilentLoginError(const std::string& message) override;
    void presentLastScreen() override;
    void presentInvalidOTPError() override;
    void presentFatalError() override;
    void presentError(const platform::Error& error) override;
};

// The login chain's presenter for the login after a reset, this screen's counterpart of the login screen's
// presenter: the home screen opens, an error shows as an untitled alert carrying its description, and the outcomes
// only the login screen shows (a lock-out, no connected mailbox, a system error) reach this screen as a login alert
// instead, whose button leads to the login screen, so the screen never stays under its loading overlay.
class NewPasswordLoginPresenter final : public LoginPresentationLogic {
public:
    explicit NewPasswordLoginPresenter(std::weak_ptr<LoginDisplayLogic> view);

    void presentHomeScreen() override;
    void presentError(const platform::Error& error) override;
    void presentSystemError(const std::string& message) override;
    void presentLockedOutScreen() override;
    void presentEmailScanScene() override;

private:
    std::weak_ptr<LoginDisplayLogic> view_;
};
