/*
 * Turns each messaging call of the code scenes into a single closure call. Every method builds or
 * passes on a request, hands it to the shared Messaging instance and gives it two lambdas: the
 * success one reshapes the reply, the error one runs the error through orFatal so that a failure
 * carries an error object. The lambdas capture the closure by value and not the worker, so a reply
 * can still be delivered after the worker is gone. A closure may be empty; the request is sent all
 * the same.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationWorker.h"

#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"

namespace {
// An error callback that brings no error is still a failure, so the caller always hears back: the fatal error.
platform::Error orFatal(std::optional<platform::Error> error) {
    return error ? std::move(*error) : MessagingImplBase::createFatalError();
}
}  // namespace

void SignUpCodeVerificationWorker::enrollPhone(const std::string& username, const std::string& phone,
                                               ErrorClosure closure) {
    EnrollPhoneRequest request{username, phone};
    Messaging::instance()->enrollPhone(
        request,
        [closure](const EnrollPhoneResponse& enrolment) {
            // The token is stored before the closure runs, so a caller that reads it there gets
            // the new one. Without a registration record the token is dropped and success is still
            // reported.
            if (KestrovaManager::registrationWSModel())
                KestrovaManager::registrationWSModel()->transactionToken = enrolment.transactionToken;
            if (closure) closure(std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(orFatal(std::move(error)));
        });
}

void SignUpCodeVerificationWorker::verifyOtp(const std::string& code, const std::string& transactionToken,
                                             const std::string& phone, const std::string& zip, const std::string& state,
                                             const std::string& username, ErrorClosure closure) {
    // The request takes the user name and token first, not in the order of the parameters. These
    // are all strings, so a swapped pair would still compile.
    VerifyOtpRequest request{username, transactionToken, code, phone, zip, state};
    Messaging::instance()->verifyOtp(
        request,
        [closure] {
            if (closure) closure(std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(orFatal(std::move(error)));
        });
}

void SignUpCodeVerificationWorker::resendVerificationCode(const ForgotPasswordRequest& requestModel,
                                                          ReplyClosure closure) {
    Messaging::instance()->forgotPassword(
        requestModel,
        [closure](ServiceJSON reply) {
            if (closure) closure(std::move(reply), std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(std::nullopt, orFatal(std::move(error)));
        });
}

void SignUpCodeVerificationWorker::retrieveUserName(const RetrieveUserNameRequest& requestModel, TextClosure closure) {
    Messaging::instance()->retrieveUserName(
        requestModel,
        [closure](RetrieveUserNameResponse found) {
            if (!closure) return;
            // With the entries "OK" and "sam12" the closure gets "sam12"; with only "OK", or no
            // list, it gets neither name nor error, and the caller has to handle that pair.
            if (found.description && found.description->size() >= 2) {
                closure((*found.description)[1], std::nullopt);
            } else {
                closure(std::nullopt, std::nullopt);
            }
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(std::nullopt, orFatal(std::move(error)));
        });
}

void SignUpCodeVerificationWorker::forgotUserName(const std::string& phoneNumber, TextClosure closure) {
    ForgotUsernameRequest request{phoneNumber};
    Messaging::instance()->forgotUserName(
        request,
        [closure](std::optional<ForgotUsernameResponse> answer) {
            if (!closure) return;
            closure(answer ? answer->description : std::nullopt, std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(std::nullopt, orFatal(std::move(error)));
        });
}
