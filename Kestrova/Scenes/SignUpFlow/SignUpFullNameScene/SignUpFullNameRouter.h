#pragma once
// The full-name step's routes: on to the user-name step with the first name, or to the login screen for a user
// who already has an account. Both push onto the step's stack and leave the step below. Main thread only.

#include <memory>
#include <string>

#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class SignUpFullNameViewController;

class SignUpFullNameRoutingLogic {
public:
    virtual ~SignUpFullNameRoutingLogic() = default;
    virtual void navigateToSignUpUserNameScene(const std::string& firstName) = 0;
    virtual void navigateToLoginScene() = 0;
};

class SignUpFullNameRouter final : public platform::Object, public SignUpFullNameRoutingLogic {
public:
    std::weak_ptr<SignUpFullNameViewController> viewController;

    void navigateToSignUpUserNameScene(const std::string& firstName) override;
    void navigateToLoginScene() override;

protected:
    SignUpFullNameRouter() = default;
    friend class platform::Factory;
};
