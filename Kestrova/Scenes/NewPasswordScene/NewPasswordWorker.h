#pragma once
// The identity service's password operations of the new-password scene: confirming the current password (which
// answers with an access token), changing the password with that token, and resetting a forgotten one with the
// one-time code. Every call answers exactly once, on the main queue: a reply the scene cannot read, an error
// callback without an error and a change without a stored token all answer with the fatal error, so the screen
// under its loading overlay always hears back. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Platform/Core/Error.h"

class NewPasswordWorker {
public:
    // The change reply's code (present on success) or the error.
    using UpdateCompletion = std::function<void(std::optional<std::string> code, std::optional<platform::Error> error)>;
    using ResetCompletion = std::function<void(std::optional<platform::Error> error)>;
    // The access token of a confirmed password (possibly none) or the error.
    using ConfirmCompletion =
        std::function<void(std::optional<std::string> accessToken, std::optional<platform::Error> error)>;

    virtual ~NewPasswordWorker() = default;

    // Sends only the new password, with the stored access token as the change's bearer token.
    virtual void updatePassword(const std::string& password, UpdateCompletion closure);
    virtual void resetPassword(const ResetPasswordRequest& requestModel, ResetCompletion closure);
    virtual void confirmOldPassword(const std::string& username, const std::string& password,
                                    ConfirmCompletion closure);
};
