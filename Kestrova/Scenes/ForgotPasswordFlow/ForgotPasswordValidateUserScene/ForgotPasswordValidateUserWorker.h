#pragma once
// Sends the identity service's forgot-password request, which texts a one-time code to the phone number on file
// and answers with a hint of that number. Used by the forgot-password user-name step and, to ask for a new code,
// by the new-password screen. It adds no retry or timer; the back-end answers on the main queue. Main thread only.

#include <functional>
#include <optional>

#include "Kestrova/Core/Messaging/MessagingReplies.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Platform/Core/Error.h"

class ForgotPasswordWorker {
public:
    // The service's reply as it came (possibly none), or the error of a refused or failed request.
    using Completion = std::function<void(ServiceJSON reply, std::optional<platform::Error> error)>;

    virtual ~ForgotPasswordWorker() = default;

    // An error callback that carries no error counts as a failed request without a reason (the fatal error), so
    // the screen waiting on it always hears back.
    virtual void checkUsernameAvailability(const ForgotPasswordRequest& requestModel, Completion closure);
};
