#pragma once
// Sends the profile update (phone number, ZIP code and state; the premium upgrade's fields) and reports an error
// or none. Holds no state: its calls may overlap and outlive it. Main thread only.

#include <functional>
#include <optional>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Platform/Core/Error.h"

class KESTROVA_APP_CORE_API UpdateUserWorker {
public:
    UpdateUserWorker() = default;
    virtual ~UpdateUserWorker() = default;

    // The completion gets no error for every reply the service delivers as a success, a refused update
    // included, and the service's error object unchanged otherwise.
    virtual void postUpdateUser(const UpdateUserRequestModel& request,
                                std::function<void(std::optional<platform::Error>)> closure);
};
