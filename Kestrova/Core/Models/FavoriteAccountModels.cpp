/*
 * Turns a favourite change into the service's JSON and back, keeping the flag as text throughout
 * so that an unrecognised text survives a round trip.
 */
#include "Kestrova/Core/Models/FavoriteAccountModels.h"

std::optional<bool> FavoriteAccountChangeRequestModel::isFavorite() const {
    if (isFavoriteText_ == "true") return true;
    if (isFavoriteText_ == "false") return false;
    return std::nullopt;
}

void FavoriteAccountChangeRequestModel::setIsFavorite(std::optional<bool> isFavorite) {
    if (!isFavorite) {
        isFavoriteText_.reset();
    } else {
        isFavoriteText_ = *isFavorite ? "true" : "false";
    }
}

Decoded<FavoriteAccountChangeRequestModel> FavoriteAccountChangeRequestModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        FavoriteAccountChangeRequestModel model;
        // A missing or null member leaves the text unset; a JSON true, not being a string, fails
        // the read.
        model.isFavoriteText_ = decoding::optionalString(json, "isFavorite");
        model.subscriberAccountId = decoding::optionalInt64(json, "subscriberAccountId");
        return model;
    });
}

void to_json(nlohmann::json& json, const FavoriteAccountChangeRequestModel& model) {
    // Starting from an empty object makes a request with nothing set `{}` rather than null; unset
    // members are left out.
    json = nlohmann::json::object();
    if (model.isFavoriteText()) json["isFavorite"] = *model.isFavoriteText();
    if (model.subscriberAccountId) json["subscriberAccountId"] = *model.subscriberAccountId;
}
