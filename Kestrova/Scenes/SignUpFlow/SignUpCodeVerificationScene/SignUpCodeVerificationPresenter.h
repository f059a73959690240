#pragma once
// Passes the code scene's outcomes to its screen unchanged; the only text it adds is the system-error title of a
// failed profile update. Holds the screen weakly: an outcome that arrives after the screen is gone is dropped.
// Main thread only.

#include <memory>
#include <string>

class SignUpCodeVerificationDisplayLogic {
public:
    virtual ~SignUpCodeVerificationDisplayLogic() = default;
    virtual void displayNoInternetAlert(const std::string& message) = 0;
    virtual void displayCodeVerificationSucceeded() = 0;
    virtual void displayNewVerificationCode() = 0;
    virtual void displayLoginError(const std::string& message) = 0;
    virtual void displayLoginSuccess() = 0;
    virtual void displayUpdateUserError(const std::string& message) = 0;
    virtual void displayVerificationFailed(const std::string& message, const std::string& title) = 0;
    virtual void displayRetrieveUserNameSuccess(const std::string& userName) = 0;
};

class SignUpCodeVerificationPresentationLogic {
public:
    virtual ~SignUpCodeVerificationPresentationLogic() = default;
    virtual void presentNoInternetAlert(const std::string& message) = 0;
    virtual void presentVerificationSuccess() = 0;
    virtual void presentNewVerificationCode() = 0;
    virtual void presentLoginError(const std::string& message) = 0;
    virtual void presentLoginSuccess() = 0;
    virtual void presentUpdateUserFailure() = 0;
    virtual void presentAlertError(const std::string& message, const std::string& title) = 0;
    virtual void presentRetrieveUserNameSuccess(const std::string& userName) = 0;
};

class SignUpCodeVerificationPresenter final : public SignUpCodeVerificationPresentationLogic {
public:
    std::weak_ptr<SignUpCodeVerificationDisplayLogic> viewController;

    void presentNoInternetAlert(const std::string& message) override;
    void presentVerificationSuccess() override;
    void presentNewVerificationCode() override;
    void presentLoginError(const std::string& message) override;
    void presentLoginSuccess() override;
    void presentUpdateUserFailure() override;
    void presentAlertError(const std::string& message, const std::string& title) override;
    void presentRetrieveUserNameSuccess(const std::string& userName) override;
};
