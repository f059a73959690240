/*
 * Builds a sign-up request from five required fields of the registration record and joins the
 * messaging layer's two callbacks into one completion.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"

bool SignUpPasswordWorker::signUp(const RegistrationWSModel& regModel, Completion closure) {
    // Refused before anything is sent. The closure is not called in this case, so the caller has
    // to act on the false result.
    if (!regModel.firstName || !regModel.lastName || !regModel.userName || !regModel.email || !regModel.password)
        return false;
    SignUpRequest request{*regModel.email, *regModel.userName, *regModel.password, *regModel.firstName,
                          *regModel.lastName};
    Messaging::instance()->signUp(
        request,
        [closure] {
            if (closure) closure(true, std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(false, std::move(error));
        });
    return true;
}
