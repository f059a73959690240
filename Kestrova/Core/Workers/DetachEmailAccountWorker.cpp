#include "Kestrova/Core/Workers/DetachEmailAccountWorker.h"

#include <utility>

#include "Kestrova/Core/Messaging/Messaging.h"

void DetachEmailAccountWorker::postDetachConnectedEmailWithCognito(
    const DetachEmailAccountRequestModel& request, std::function<void(DetachEmailAccountResponseModel)> closure) {
    Messaging::instance()->detachEmailAccountPost(
        request,
        [closure](ServiceJSON reply) {
            // Filled in member by member: through the constructor gcc 12 takes the absent error's destruction
            // for a read of an uninitialised string.
            DetachEmailAccountResponseModel detached;
            detached.jsonResponse = std::move(reply);
            detached.isSuccess = true;
            closure(std::move(detached));
        },
        [closure](std::optional<platform::Error> error) {
            closure(DetachEmailAccountResponseModel(std::nullopt, false, std::move(error)));
        });
}
