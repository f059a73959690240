#pragma once
// What the sign-up and recovery screens hand to the screens they open through the storyboard
// registry, without knowing those screens' classes: the router makes the screen, sets the input through the
// interface the screen implements, then pushes it. A screen that does not implement it is pushed as made.

#include <optional>
#include <string>

#include "Kestrova/Core/PasswordScreenMode.h"

// The new-password screen: a reset after a forgot-password code, or a change from the profile.
class PasswordScreenModeHolder {
public:
    virtual ~PasswordScreenModeHolder() = default;
    PasswordScreenMode screenMode = PasswordScreenMode::changePassword;
};

// The found-user-name screen: the user name the code fetched, shown as it came.
class FoundUserNameHolder {
public:
    virtual ~FoundUserNameHolder() = default;
    std::string userName;
};

// The locked-account screen: whether the lock came from too many forgot-user-name attempts.
class ForgotUserNameLockHolder {
public:
    virtual ~ForgotUserNameLockHolder() = default;
    bool isForgotUserNameFlow = false;
};

// The code screen: the phone number its title names, given by the phone step and the recovery flows.
class MobileNumberHolder {
public:
    virtual ~MobileNumberHolder() = default;
    std::optional<std::string> userMobileNumber;
};
