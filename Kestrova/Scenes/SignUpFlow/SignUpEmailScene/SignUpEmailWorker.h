#pragma once
// Asks the identity service whether an e-mail address is still free for a new account. Reports once: (true,
// none) when the service accepts it, (none, the error) when it refuses or the call fails, (none, none) when the
// failure brings no error object. Sends the address exactly as given: the caller normalises it, so the check and
// the later sign-up carry the same address. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"

class SignUpEmailWorker : public platform::Object {
public:
    using Completion = std::function<void(std::optional<bool>, std::optional<platform::Error>)>;
    virtual void checkEmailAvailability(const std::string& email, Completion closure);
};
