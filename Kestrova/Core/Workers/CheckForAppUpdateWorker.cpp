#include "Kestrova/Core/Workers/CheckForAppUpdateWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"

void CheckForAppUpdateWorker::checkIfUpdateIsRequired(
    std::function<void(std::optional<CheckForUpdateResponseModel>)> closure) {
    Messaging::instance()->appVersionGet(
        [closure](std::optional<CheckForUpdateResponseModel> update) {
            // An unreadable reply leaves the app-update state as it was; answering lets the caller stop waiting.
            if (update) update->isSuccess = true;
            closure(std::move(update));
        },
        [closure](const std::optional<platform::Error>&) { closure(std::nullopt); });
}
