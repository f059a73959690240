/*
 * Reads and writes an account status update whose three members are all optional.
 */
#include "Kestrova/Core/Models/AccountModelUpdateRequestModel.h"

Decoded<AccountModelUpdateRequestModel> AccountModelUpdateRequestModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        return AccountModelUpdateRequestModel{decoding::optionalBool(json, "newAccount"),
                                              decoding::optionalBool(json, "favorite"),
                                              decoding::optionalInt64(json, "subscriberAccountId")};
    });
}

void to_json(nlohmann::json& json, const AccountModelUpdateRequestModel& model) {
    json = nlohmann::json::object();
    // An unset member is left out instead of being written as null, so an update that only sets
    // the favourite flag becomes {"favorite":true}.
    if (model.newAccount) json["newAccount"] = *model.newAccount;
    if (model.favorite) json["favorite"] = *model.favorite;
    if (model.subscriberAccountId) json["subscriberAccountId"] = *model.subscriberAccountId;
}
