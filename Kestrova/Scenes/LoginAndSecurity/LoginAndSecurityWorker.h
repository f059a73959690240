#pragma once
// Sends a name change to the identity service with the stored access token. The completion gets the service's
// result code (absent when the reply carried none) or the error; both absent when the change could not be sent at
// all (no stored access token) or the reply was not a name-change reply. Replies arrive on the main queue.

#include <functional>
#include <optional>
#include <string>

#include "Platform/Core/Error.h"

class LoginAndSecurityWorker {
public:
    using Completion = std::function<void(std::optional<std::string> result, std::optional<platform::Error> error)>;
    virtual ~LoginAndSecurityWorker() = default;

    virtual void updateUserMetadata(const std::string& firstName, const std::string& lastName, Completion closure);
};
