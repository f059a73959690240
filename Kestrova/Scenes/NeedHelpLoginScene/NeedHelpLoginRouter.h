#pragma once
// The two roads out of the need-help menu: the forgot-password user-name step, and the phone-number step of the
// verification screens in its forgot-user-name mode. Both are pushed on the menu's own stack; nothing happens
// once the menu or its stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginInteractor.h"

class NeedHelpLoginViewController;

class NeedHelpLoginRoutingLogic {
public:
    virtual ~NeedHelpLoginRoutingLogic() = default;
    virtual void navigateToForgotPasswordValidateUser() = 0;
    virtual void navigateToSignUpPhoneNumberScene() = 0;
};

class NeedHelpLoginDataPassing {
public:
    virtual ~NeedHelpLoginDataPassing() = default;
    std::weak_ptr<NeedHelpLoginDataStore> dataStore;
};

class NeedHelpLoginRouter final : public NeedHelpLoginRoutingLogic, public NeedHelpLoginDataPassing {
public:
    std::weak_ptr<NeedHelpLoginViewController> viewController;

    void navigateToForgotPasswordValidateUser() override;
    void navigateToSignUpPhoneNumberScene() override;
};
