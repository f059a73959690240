#pragma once
// The forgot-password step's ways on: the one-time-code screen in its forgot-password mode with the masked number,
// the phone-number step in its forgot-user-name mode, the locked-account screen, and back. Each pushes on the
// step's own stack; nothing happens once the step or its stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserInteractor.h"

class ForgotPasswordValidateUserViewController;

class ForgotPasswordValidateUserRoutingLogic {
public:
    virtual ~ForgotPasswordValidateUserRoutingLogic() = default;
    virtual void navigateToCodeConfirmationScreen() = 0;
    virtual void navigateToPreviousViewController() = 0;
    virtual void navigateToForgotUserNameViewController() = 0;
    virtual void navigateToLockScreen() = 0;
};

class ForgotPasswordValidateUserDataPassing {
public:
    virtual ~ForgotPasswordValidateUserDataPassing() = default;
    std::weak_ptr<ForgotPasswordValidateUserDataStore> dataStore;
};

class ForgotPasswordValidateUserRouter final : public ForgotPasswordValidateUserRoutingLogic,
                                               public ForgotPasswordValidateUserDataPassing {
public:
    std::weak_ptr<ForgotPasswordValidateUserViewController> viewController;

    void navigateToCodeConfirmationScreen() override;
    void navigateToPreviousViewController() override;
    void navigateToForgotUserNameViewController() override;
    void navigateToLockScreen() override;
};
