#pragma once
// The body of the account status update call: the list of updates under "payload". Created empty; the
// client sets the list it sends.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/AccountModelUpdateRequestModel.h"
#include "Kestrova/Core/Models/JSONDecoding.h"

struct KESTROVA_APP_CORE_API PayloadRequest {
    std::optional<std::vector<AccountModelUpdateRequestModel>> payload;

    // "payload" may be missing or null; an update that fails to read fails the whole read.
    static Decoded<PayloadRequest> decode(const nlohmann::json& json);
};

// {"payload": [...]} with the list, {} without one.
KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const PayloadRequest& request);
