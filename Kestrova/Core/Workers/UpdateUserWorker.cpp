#include "Kestrova/Core/Workers/UpdateUserWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"

void UpdateUserWorker::postUpdateUser(const UpdateUserRequestModel& request,
                                      std::function<void(std::optional<platform::Error>)> closure) {
    Messaging::instance()->updateUserPost(
        request, [closure](const UpdateUserResponseModel&) { closure(std::nullopt); },
        [closure](std::optional<platform::Error> error) {
            // To the caller no error means success, so an error callback without one reports nothing.
            if (error) closure(std::move(error));
        });
}
