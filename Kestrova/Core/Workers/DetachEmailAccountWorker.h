#pragma once
// Removes one connected mailbox from the user's account on the data service and hands the outcome on as
// delivered: the reply (not interpreted) on success, the error unchanged on failure. Holds no state. Main
// thread only.

#include <functional>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/WebServiceModels.h"
#include "Kestrova/Core/Workers/DetachEmailAccountRequestModel.h"

struct KESTROVA_APP_CORE_API DetachEmailAccountResponseModel : WebResponseModel {
    DetachEmailAccountResponseModel() = default;
    DetachEmailAccountResponseModel(std::optional<nlohmann::json> jsonResponse, std::optional<bool> isSuccess,
                                    std::optional<platform::Error> error)
        : WebResponseModel{std::move(jsonResponse), std::move(error), isSuccess} {}
};

class KESTROVA_APP_CORE_API DetachEmailAccountWorker final {
public:
    void postDetachConnectedEmailWithCognito(const DetachEmailAccountRequestModel& request,
                                             std::function<void(DetachEmailAccountResponseModel)> closure);
};
