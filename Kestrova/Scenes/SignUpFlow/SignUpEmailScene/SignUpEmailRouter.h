#pragma once
// The e-mail step's routes: on to the password step, or to the login screen on top of the sign-up stack. Both
// push onto the step's stack and do nothing without it. Main thread only.

#include <memory>

#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class SignUpEmailViewController;

class SignUpEmailRoutingLogic {
public:
    virtual ~SignUpEmailRoutingLogic() = default;
    virtual void navigateToSignUpPasswordScene() = 0;
    virtual void navigateToLoginScene() = 0;
};

class SignUpEmailRouter final : public platform::Object, public SignUpEmailRoutingLogic {
public:
    std::weak_ptr<SignUpEmailViewController> viewController;

    void navigateToSignUpPasswordScene() override;
    void navigateToLoginScene() override;

protected:
    SignUpEmailRouter() = default;
    friend class platform::Factory;
};
