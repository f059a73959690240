/*
 * Turns the messaging layer's separate success and error callbacks into one completion that gets
 * either a reply or an error.
 */
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserWorker.h"

#include <memory>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"

void ForgotPasswordWorker::checkUsernameAvailability(const ForgotPasswordRequest& requestModel, Completion closure) {
    // Both callbacks below need the same completion, so they share one copy that lives until the
    // later of them is released.
    auto shared = std::make_shared<Completion>(std::move(closure));
    Messaging::instance()->forgotPassword(
        requestModel, [shared](ServiceJSON reply) { (*shared)(std::move(reply), std::nullopt); },
        [shared](std::optional<platform::Error> error) {
            (*shared)(std::nullopt, error ? std::move(error) : std::optional(MessagingImplBase::createFatalError()));
        });
}
