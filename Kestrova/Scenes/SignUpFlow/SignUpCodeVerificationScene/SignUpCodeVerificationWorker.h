#pragma once
// The identity-service calls of the one-time-code scene (and of the resend scene): a new sign-up code by
// enrolling the phone again, the sign-up code check, a new forgot-password code, the forgotten user name fetched
// with a code, and a new forgot-user-name code. Each turns the back-end's two callbacks into one answer, on the
// main queue. The only session value written here is the sign-up record's transaction token after a new
// enrolment, so that the next check carries the token of the newest code. An error callback that brings no error
// object is a failure (the fatal error), never a success, so every caller hears back. Holds no state. Main
// thread only.

#include <functional>
#include <optional>
#include <string>

#include "Kestrova/Core/Messaging/MessagingReplies.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Platform/Core/Error.h"

// The one-time code as one text, the six typed digits joined in order.
struct CodeVerificationModel {
    CodeVerificationModel() = default;
    explicit CodeVerificationModel(std::string code) : confirmationCode(std::move(code)) {}
    std::optional<std::string> confirmationCode;
};

class SignUpCodeVerificationWorker {
public:
    using ErrorClosure = std::function<void(std::optional<platform::Error>)>;
    using ReplyClosure = std::function<void(ServiceJSON, std::optional<platform::Error>)>;
    using TextClosure = std::function<void(std::optional<std::string>, std::optional<platform::Error>)>;

    SignUpCodeVerificationWorker() = default;
    virtual ~SignUpCodeVerificationWorker() = default;

    // A success reply that is no enrolment reply is the fatal error.
    virtual void enrollPhone(const std::string& username, const std::string& phone, ErrorClosure closure);
    // Success whatever the reply holds: a code is accepted only when the service says so.
    virtual void verifyOtp(const std::string& code, const std::string& transactionToken, const std::string& phone,
                           const std::string& zip, const std::string& state, const std::string& username,
                           ErrorClosure closure);
    // The reply as delivered, or the error.
    virtual void resendVerificationCode(const ForgotPasswordRequest& requestModel, ReplyClosure closure);
    // The user name is the reply's second description entry (the first is the status line). A reply with fewer
    // entries gives no name; one that is no user-name reply is the fatal error.
    virtual void retrieveUserName(const RetrieveUserNameRequest& requestModel, TextClosure closure);
    // The reply's description (the "no account" sentence included); neither for a reply of another kind.
    virtual void forgotUserName(const std::string& phoneNumber, TextClosure closure);
};
