#pragma once
// The decisions of the one-time-code scene, which serves four flows (sign-up, forgot password, forgot user name,
// and the path from the login screen): the sign-up code check and, once the code is accepted, the new user's
// login without the login screen (login, idle timer, profile update with phone, ZIP code and state, user info);
// the forgotten user name fetched with the code; and a new code asked for in each flow's own way. Every outcome
// goes to the presenter; nothing here touches the screen. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/Login/LoginWorker.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationPresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationWorker.h"
#include "Kestrova/Core/ViewControllerType.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class UpdateUserWorker;

class SignUpCodeVerificationBusinessLogic {
public:
    virtual ~SignUpCodeVerificationBusinessLogic() = default;
    virtual void verifyOtp(const std::string& first, const std::string& second, const std::string& third,
                           const std::string& fourth, const std::string& fifth, const std::string& sixth) = 0;
    virtual void retrieveUserName(const std::optional<std::string>& mobileNumber, const std::string& first,
                                  const std::string& second, const std::string& third, const std::string& fourth,
                                  const std::string& fifth, const std::string& sixth) = 0;
    virtual void loginUserWithoutLoginScreen() = 0;
    virtual void resendCodeForForgotUserName(const std::string& phoneNumber) = 0;
    virtual void updateUser() = 0;
    virtual void requestResendVerificationCode(const ForgotPasswordRequest& model) = 0;
    virtual void resendCode() = 0;
};

class SignUpCodeVerificationDataStore {
public:
    virtual ~SignUpCodeVerificationDataStore() = default;
    virtual ViewControllerType previousVCData() const = 0;
    virtual void setPreviousVCData(ViewControllerType flow) = 0;
};

class SignUpCodeVerificationInteractor : public platform::Object,
                                         public SignUpCodeVerificationBusinessLogic,
                                         public SignUpCodeVerificationDataStore {
public:
    std::shared_ptr<SignUpCodeVerificationPresentationLogic> presenter;
    ViewControllerType previousVC = ViewControllerType::signUp;

    // Each made on first use and kept, so a Try Again reuses them; a test may put its own in first.
    std::shared_ptr<SignUpCodeVerificationWorker> worker();
    void setWorker(std::shared_ptr<SignUpCodeVerificationWorker> worker) { worker_ = std::move(worker); }
    std::shared_ptr<LoginWorker> loginWorker();
    std::shared_ptr<UpdateUserWorker> updateUserWorker();
    void setUpdateUserWorker(std::shared_ptr<UpdateUserWorker> worker);

    ViewControllerType previousVCData() const override { return previousVC; }
    void setPreviousVCData(ViewControllerType flow) override { previousVC = flow; }

    // Sends nothing outside the sign-up flow; a sign-up record without a value the check needs gets the
    // system-error alert, since the screen waits under its overlay.
    void verifyOtp(const std::string& first, const std::string& second, const std::string& third,
                   const std::string& fourth, const std::string& fifth, const std::string& sixth) override;
    void resendCode() override;
    void loginUserWithoutLoginScreen() override;
    void getUserInfo();
    static CodeVerificationModel setSecurityCodeInModel(const std::string& first, const std::string& second,
                                                        const std::string& third, const std::string& fourth,
                                                        const std::string& fifth, const std::string& sixth);
    void updateUser() override;
    void requestResendVerificationCode(const ForgotPasswordRequest& model) override;
    void retrieveUserName(const std::optional<std::string>& mobileNumber, const std::string& first,
                          const std::string& second, const std::string& third, const std::string& fourth,
                          const std::string& fifth, const std::string& sixth) override;
    void resendCodeForForgotUserName(const std::string& phoneNumber) override;

    // Service errors that mean the request never reached a verdict: fatal, no connection, no secure connection.
    static bool isConnectionError(const platform::Error& error);

protected:
    SignUpCodeVerificationInteractor() = default;
    friend class platform::Factory;

private:
    void loginSucceeded();
    void presentMissingSessionValue();

    std::shared_ptr<SignUpCodeVerificationWorker> worker_;
    std::shared_ptr<LoginWorker> loginWorker_;
    std::shared_ptr<UpdateUserWorker> updateUserWorker_;
    // The new user's password, taken out of the sign-up record when the automatic login is sent and kept only
    // until that login succeeds, so that Try Again after a failed login can log in again.
    std::optional<std::string> pendingPassword_;
};
