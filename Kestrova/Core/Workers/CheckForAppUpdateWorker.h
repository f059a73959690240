#pragma once
// Fetches the service's mobile configuration (the current app version and the update link) and hands it on as a
// record marked successful, or no record when the call fails or the reply does not read. The app compares no
// versions: the launch sequence puts the link into QKAppUpdate, which requires an update for a non-empty link.
// Holds no state. Main thread only.

#include <functional>
#include <optional>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"

class KESTROVA_APP_CORE_API CheckForAppUpdateWorker {
public:
    CheckForAppUpdateWorker() = default;
    virtual ~CheckForAppUpdateWorker() = default;

    virtual void checkIfUpdateIsRequired(std::function<void(std::optional<CheckForUpdateResponseModel>)> closure);
};
