#pragma once
// The working side of the new-password scene. The live check of the typed passwords; the change road (confirm
// the current password for a token, change the password with it, then log in again in the background so the
// session holds fresh tokens); the reset road (reset with the recovery user name and the one-time code, then keep
// the new password for the screen's login); and a new one-time code after a refused reuse on the reset road.
// Every save ends in exactly one presentation, so the screen under its loading overlay always hears back.
// Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserWorker.h"
#include "Kestrova/Scenes/Login/LoginWorker.h"
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordPresenter.h"
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordWorker.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/PasswordScreenMode.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class NewPasswordChecker;

class NewPasswordBusinessLogic {
public:
    virtual ~NewPasswordBusinessLogic() = default;
    virtual void validateAndSaveNewPassword(const std::string& newPassword, const std::string& confirmPassword,
                                            PasswordScreenMode screenMode) = 0;
    virtual void checkNewPasswordValidity(const std::string& newPassword, const std::string& confirmationPassword,
                                          PasswordScreenMode screenMode) = 0;
    virtual void confirmOldPassword(const std::string& oldPassword, const std::string& saveNewPassword,
                                    const std::string& confirmNewPassword) = 0;
    virtual void updateTokensWithSilentLogin() = 0;
    virtual void validateUserName(const ForgotPasswordRequest& model) = 0;
    // The reset road is over (home or back to the login screen): the recovery values go from the session.
    virtual void endPasswordRecovery() = 0;
};

class NewPasswordInteractor : public platform::Object, public NewPasswordBusinessLogic {
public:
    std::shared_ptr<NewPasswordPresentationLogic> presenter;

    // Made on first use and kept; a test may put its own in first.
    std::shared_ptr<NewPasswordWorker> worker();
    void setWorker(std::shared_ptr<NewPasswordWorker> worker) { worker_ = std::move(worker); }
    std::shared_ptr<ForgotPasswordWorker> forgotPasswordWorker();
    std::shared_ptr<LoginWorker> loginWorker();
    // Null only when the password rule set cannot be built.
    std::shared_ptr<NewPasswordChecker> passwordChecker();

    void validateAndSaveNewPassword(const std::string& newPassword, const std::string& confirmPassword,
                                    PasswordScreenMode screenMode) override;
    void checkNewPasswordValidity(const std::string& newPassword, const std::string& confirmationPassword,
                                  PasswordScreenMode screenMode) override;
    void confirmOldPassword(const std::string& oldPassword, const std::string& saveNewPassword,
                            const std::string& confirmNewPassword) override;
    void updateTokensWithSilentLogin() override;
    void validateUserName(const ForgotPasswordRequest& model) override;
    void endPasswordRecovery() override;

protected:
    NewPasswordInteractor() = default;
    friend class platform::Factory;

private:
    void changePassword(const std::string& newPassword);
    void resetPassword(const std::string& newPassword);

    std::shared_ptr<NewPasswordWorker> worker_;
    std::shared_ptr<ForgotPasswordWorker> forgotPasswordWorker_;
    std::shared_ptr<LoginWorker> loginWorker_;
    std::shared_ptr<NewPasswordChecker> passwordChecker_;
};
