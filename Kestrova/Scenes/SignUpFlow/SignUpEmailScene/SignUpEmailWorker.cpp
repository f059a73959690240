/*
 * Maps the messaging call's two callbacks onto one closure: success brings no payload and becomes
 * true, while an error is passed on unchanged, even when empty.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"

void SignUpEmailWorker::checkEmailAvailability(const std::string& email, Completion closure) {
    Messaging::instance()->checkEmailAvailabilty(
        CheckEmailAvailabilityRequest{email},
        [closure] {
            if (closure) closure(true, std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(std::nullopt, std::move(error));
        });
}
