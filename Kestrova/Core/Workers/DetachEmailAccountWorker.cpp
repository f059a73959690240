#include "Kestrova/Core/Workers/DetachEmailAccountWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"

void DetachEmailAccountWorker::postDetachConnectedEmailWithCognito(
    const DetachEmailAccountRequestModel& request, std::function<void(DetachEmailAccountResponseModel)> closure) {
    Messaging::instance()->detachEmailAccountPost(
        request,
        [closure](std::optional<MessagingReply> reply) {
            std::optional<nlohmann::json> json;
            if (reply && reply->json()) json = *reply->json();
            closure(DetachEmailAccountResponseModel(std::move(json), true, std::nullopt));
        },
        [closure](std::optional<platform::Error> error) {
            closure(DetachEmailAccountResponseModel(std::nullopt, false, std::move(error)));
        });
}
