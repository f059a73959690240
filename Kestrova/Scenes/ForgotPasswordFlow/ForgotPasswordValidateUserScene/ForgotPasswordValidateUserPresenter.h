#pragma once
// Turns the forgot-password request's outcome into what the step shows: the code screen on success, the
// account-not-found offer, the lock screen, a connection alert or the something-went-wrong alert, by the
// service's error code. A result that arrives after the screen is gone is dropped. Main thread only.

#include <memory>
#include <string>

#include "Platform/Core/Error.h"

class ForgotPasswordValidateUserDisplayLogic {
public:
    virtual ~ForgotPasswordValidateUserDisplayLogic() = default;
    virtual void displayAccountNotFoundAlert() = 0;
    virtual void displayCheckUserSuccess() = 0;
    virtual void displayFatalError() = 0;
    virtual void displayLockScreen() = 0;
    virtual void displayNoInternetAlert(const std::string& message) = 0;
};

class ForgotPasswordValidateUserPresentationLogic {
public:
    virtual ~ForgotPasswordValidateUserPresentationLogic() = default;
    virtual void presentCheckUserExistsError(const platform::Error& response) = 0;
    virtual void presentCheckUserExistsSuccess() = 0;
};

class ForgotPasswordValidateUserPresenter final : public ForgotPasswordValidateUserPresentationLogic {
public:
    std::weak_ptr<ForgotPasswordValidateUserDisplayLogic> viewController;

    void presentCheckUserExistsError(const platform::Error& response) override;
    void presentCheckUserExistsSuccess() override;
};
