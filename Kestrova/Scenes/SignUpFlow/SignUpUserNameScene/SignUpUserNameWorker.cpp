/*
 * Turns the messaging layer's separate success and failure callbacks into one completion; each
 * callback holds its own copy of the closure and skips the call when it is empty.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"

void SignUpUserNameWorker::checkUsernameValidity(const std::string& userName, Completion closure) {
    Messaging::instance()->checkUsernameAvailability(
        CheckUsernameAvailabilityRequest{userName},
        [closure] {
            if (closure) closure(true, std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(std::nullopt, std::move(error));
        });
}
