#pragma once
// One account status update (new flag, favourite flag, account id) as the data
// service's account update call takes it in its "payload" list, and the outcome
// of such a call.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/WebServiceModels.h"

struct KESTROVA_APP_CORE_API AccountModelUpdateRequestModel {
    std::optional<bool> newAccount;
    std::optional<bool> favorite;
    std::optional<std::int64_t> subscriberAccountId;

    static Decoded<AccountModelUpdateRequestModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const AccountModelUpdateRequestModel& model);

struct KESTROVA_APP_CORE_API AccountModelUpdateResponseModel : WebResponseModel {
    AccountModelUpdateResponseModel() = default;
    AccountModelUpdateResponseModel(std::optional<nlohmann::json> jsonResponse, std::optional<bool> isSuccess,
                                    std::optional<platform::Error> error, std::optional<std::string> statusMessage)
        : WebResponseModel{std::move(jsonResponse), std::move(error), isSuccess},
          statusMessage(std::move(statusMessage)) {}

    std::optional<std::string> statusMessage;
};
