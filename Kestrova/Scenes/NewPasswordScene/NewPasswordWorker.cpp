/*
 * Hands three password operations to the shared messaging service and folds its separate success
 * and failure callbacks into the one closure the caller gave. The worker has no state of its own:
 * the access token is read from the keychain at each change, and a pending closure lives only in
 * the callbacks that hold it.
 */
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordWorker.h"

#include <memory>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace {
// Success is told from failure by the error being absent, so a failure callback that brings none
// must still yield one; otherwise a failed reset would read as done.
platform::Error orFatal(std::optional<platform::Error> error) {
    return error ? std::move(*error) : MessagingImplBase::createFatalError();
}
}  // namespace

void NewPasswordWorker::updatePassword(const std::string& password, UpdateCompletion closure) {
    auto token = UserKeychainStorageWorker::getAccessToken();
    // Without a token no request is sent. The answer is queued rather than given here, so the
    // closure never runs before this call has returned.
    if (!token) {
        platform::DispatchQueue::main().async(
            [closure = std::move(closure)] { closure(std::nullopt, MessagingImplBase::createFatalError()); });
        return;
    }
    // Both callbacks need the closure but only one place can own it after the move, so they share
    // it.
    auto shared = std::make_shared<UpdateCompletion>(std::move(closure));
    Messaging::instance()->updatePassword(
        UpdatePasswordRequest{*token, password},
        [shared](const UpdatePasswordResponse& response) {
            // A change the service accepted carries a code, whatever its text; one without is no confirmation.
            if (!response.code) {
                (*shared)(std::nullopt, MessagingImplBase::createFatalError());
                return;
            }
            (*shared)(response.code, std::nullopt);
        },
        [shared](std::optional<platform::Error> error) { (*shared)(std::nullopt, orFatal(std::move(error))); });
}

void NewPasswordWorker::resetPassword(const ResetPasswordRequest& requestModel, ResetCompletion closure) {
    auto shared = std::make_shared<ResetCompletion>(std::move(closure));
    Messaging::instance()->resetPassword(
        requestModel, [shared] { (*shared)(std::nullopt); },
        [shared](std::optional<platform::Error> error) { (*shared)(orFatal(std::move(error))); });
}

void NewPasswordWorker::confirmOldPassword(const std::string& username, const std::string& password,
                                           ConfirmCompletion closure) {
    auto shared = std::make_shared<ConfirmCompletion>(std::move(closure));
    // A reply without a token is passed on with no error either, so the caller has to check the
    // token itself.
    Messaging::instance()->confirmOldPassword(
        ConfirmOldPasswordRequest(username, password),
        [shared](const ConfirmOldPasswordResponse& response) { (*shared)(response.accessToken, std::nullopt); },
        [shared](std::optional<platform::Error> error) { (*shared)(std::nullopt, orFatal(std::move(error))); });
}
