/*
 * Converts the detach request to and from JSON; an absent identifier is left out rather than
 * written as null, and reads back as absent.
 */
#include "Kestrova/Core/Workers/DetachEmailAccountRequestModel.h"

Decoded<DetachEmailAccountRequestModel> DetachEmailAccountRequestModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        return DetachEmailAccountRequestModel{decoding::optionalString(json, "emailAccountId")};
    });
}

void to_json(nlohmann::json& json, const DetachEmailAccountRequestModel& model) {
    json = nlohmann::json::object();
    if (model.emailAccountId) json["emailAccountId"] = *model.emailAccountId;
}
