#pragma once
// The scenes after the code screen: the allow-inbox-sync step at the end of sign-up, the new-password screen in
// the forgot-password flow and the found-user-name screen in the forgot-user-name flow. Each is made first, given
// its input and pushed onto the code screen's stack, so the code screen stays below it. Other flows' screens
// come from the storyboard registry. Main thread only.

#include <memory>
#include <string>

#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class SignUpCodeVerificationViewController;

class SignUpCodeVerificationRoutingLogic {
public:
    virtual ~SignUpCodeVerificationRoutingLogic() = default;
    virtual void navigateToSignupSyncInboxScene() = 0;
    virtual void navigateToChangePassword() = 0;
    virtual void navigateToForgotUserNameViewController(const std::string& userName) = 0;
};

class SignUpCodeVerificationRouter : public platform::Object, public SignUpCodeVerificationRoutingLogic {
public:
    std::weak_ptr<SignUpCodeVerificationViewController> viewController;

    void navigateToSignupSyncInboxScene() override;
    void navigateToChangePassword() override;
    void navigateToForgotUserNameViewController(const std::string& userName) override;

protected:
    SignUpCodeVerificationRouter() = default;
    friend class platform::Factory;
};
