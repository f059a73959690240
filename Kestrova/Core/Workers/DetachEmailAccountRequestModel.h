#pragma once
// The body of the mailbox-detaching call: the service's identifier of the
// mailbox, sent as text (the connected-mailboxes list gives it as a number, the
// screen puts in its decimal text).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"

struct KESTROVA_APP_CORE_API DetachEmailAccountRequestModel {
    std::optional<std::string> emailAccountId;

    // "emailAccountId" may be missing or null; any other kind fails the read.
    static Decoded<DetachEmailAccountRequestModel> decode(const nlohmann::json& json);
};

// {"emailAccountId"} when set, the empty object otherwise.
KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const DetachEmailAccountRequestModel& model);
