#include "Kestrova/Core/Workers/DetachEmailAccountWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"

void DetachEmailAccountWorker::postDetachConnectedEmailWithCognito(
    const DetachEmailAccountRequestModel& request, std::function<void(DetachEmailAccountResponseModel)> closure) {
    Messaging::instance()->detachEmailAccountPost(
        request,
        [closure](ServiceJSON reply) {
            closure(DetachEmailAccountResponseModel(std::move(reply), true, std::nullopt));
        },
        [closure](std::optional<platform::Error> error) {
            closure(DetachEmailAccountResponseModel(std::nullopt, false, std::move(error)));
        });
}
