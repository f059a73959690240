#include "Kestrova/Core/Workers/CheckForAppUpdateWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Platform/Core/Console.h"

void CheckForAppUpdateWorker::checkIfUpdateIsRequired(
    std::function<void(std::optional<CheckForUpdateResponseModel>)> closure) {
    Messaging::instance()->appVersionGet(
        [closure](std::optional<MessagingReply> reply) {
            const nlohmann::json* json = reply ? reply->json() : nullptr;
            if (!json || !json->is_object()) {
                closure(std::nullopt);
                return;
            }
            auto decoded = CheckForUpdateResponseModel::decode(*json);
            if (!decoded) {
                platform::consoleLine(decoded.error().description());
                // The caller keeps the app-update state as it was either way; answering lets it stop waiting.
                closure(std::nullopt);
                return;
            }
            decoded->isSuccess = true;
            closure(std::move(*decoded));
        },
        [closure](const std::optional<platform::Error>&) { closure(std::nullopt); });
}
