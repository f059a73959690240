#pragma once
// Asks the identity service whether a user name is still free. Reports once: (true, none) when the service
// accepts it, (none, the error) when it refuses or the call fails, (none, none) when the failure brings no error
// object. Never reports false and never reads the reply. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "Platform/Core/Error.h"

class SignUpUserNameWorker {
public:
    using Completion = std::function<void(std::optional<bool>, std::optional<platform::Error>)>;
    virtual ~SignUpUserNameWorker() = default;
    virtual void checkUsernameValidity(const std::string& userName, Completion closure);
};
