#pragma once
// Creates the account on the identity service from the sign-up record. Sends nothing, and answers false,
// when the record lacks a name, the user name, the e-mail address or the password. The completion runs once for
// a request that was sent: success, or failure with the error (absent only when the service gave none). Main
// thread only.

#include <functional>
#include <memory>
#include <optional>

#include "Kestrova/Core/Models/RegistrationWSModel.h"
#include "Platform/Core/Error.h"

class SignUpPasswordWorker {
public:
    using Completion = std::function<void(bool, std::optional<platform::Error>)>;
    virtual ~SignUpPasswordWorker() = default;
    // Whether a request was sent.
    virtual bool signUp(const RegistrationWSModel& regModel, Completion closure);
};
