#pragma once
// One favourite change of a discovered account on its way to the data service,
// and its outcome on the way back to the code that asked for it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/WebServiceModels.h"

class KESTROVA_APP_CORE_API FavoriteAccountChangeRequestModel {
public:
    std::optional<std::int64_t> subscriberAccountId;

    // The flag as the service takes it: the text "true" or "false". Any other
    // stored text reads as no flag.
    std::optional<bool> isFavorite() const;
    void setIsFavorite(std::optional<bool> isFavorite);
    const std::optional<std::string>& isFavoriteText() const { return isFavoriteText_; }

    // "isFavorite" is kept as the text received, whatever it says.
    static Decoded<FavoriteAccountChangeRequestModel> decode(const nlohmann::json& json);

private:
    std::optional<std::string> isFavoriteText_;
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const FavoriteAccountChangeRequestModel& model);

struct KESTROVA_APP_CORE_API FavoriteAccountChangeResponseModel : WebResponseModel {
    FavoriteAccountChangeResponseModel() = default;
    FavoriteAccountChangeResponseModel(std::optional<nlohmann::json> jsonResponse, std::optional<bool> isSuccess,
                                       std::optional<platform::Error> error, std::optional<std::string> statusMessage)
        : WebResponseModel{std::move(jsonResponse), std::move(error), isSuccess},
          statusMessage(std::move(statusMessage)) {}

    std::optional<std::string> statusMessage;
};
