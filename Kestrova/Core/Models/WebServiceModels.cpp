/*
 * Reads and writes the status record and the base of the service requests. The public decode
 * methods wrap the plain readers in decoding::run, while readWSResponseModel and readBase can be
 * called inside another record's own run, as the scan reply and the sign-up record do. A request's
 * environment list is stored only once all its entries have been read.
 */
#include "Kestrova/Core/Models/WebServiceModels.h"

namespace decoding {
WSResponseModel readWSResponseModel(const nlohmann::json& json) {
    WSResponseModel model;
    // A status that is not an object carries nothing, and that is not a failure.
    if (!json.is_object()) return model;
    model.statusCode = requiredInt64(json, "statusCode");
    model.isSuccess = requiredBool(json, "isSuccess");
    return model;
}
}  // namespace decoding

Decoded<WSResponseModel> WSResponseModel::decode(const nlohmann::json& json) {
    return decoding::run([&] { return decoding::readWSResponseModel(json); });
}

void to_json(nlohmann::json& json, const WSResponseModel& model) {
    json = nlohmann::json::object();
    if (model.statusCode) json["statusCode"] = *model.statusCode;
    if (model.isSuccess) json["isSuccess"] = *model.isSuccess;
}

std::shared_ptr<ParentWSRequestModel> ParentWSRequestModel::create() {
    // The constructor is protected, which std::make_shared could not call, so the object is made
    // with new here.
    return std::shared_ptr<ParentWSRequestModel>(new ParentWSRequestModel());
}

Decoded<std::shared_ptr<ParentWSRequestModel>> ParentWSRequestModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        auto model = create();
        model->readBase(json);
        return model;
    });
}

void ParentWSRequestModel::readBase(const nlohmann::json& json) {
    decoding::requireObject(json);
    const auto& list = decoding::requiredMember(json, "Environments");
    if (!list.is_array()) {
        decoding::fail(DecodingError::Kind::typeMismatch, "Environments",
                       std::string("expected an array, found ") + list.type_name());
    }
    // Entries are gathered in a local list, so a failure part-way leaves environmentsArray as it
    // was.
    std::vector<Environment> environments;
    for (std::size_t index = 0; index < list.size(); ++index) {
        // The label carries the zero-based position, so a problem in the third entry is reported
        // under "Environments[2]".
        environments.push_back(decoding::nested("Environments[" + std::to_string(index) + "]",
                                                [&] { return decoding::readEnvironment(list[index]); }));
    }
    environmentsArray = std::move(environments);
}

std::optional<Environment> ParentWSRequestModel::getEnvironmentDetails(EnvironmentTypes environmentType) const {
    if (!environmentsArray) return std::nullopt;
    for (const auto& environment : *environmentsArray) {
        // The caller gets a copy; changing it does not alter the stored list.
        if (environment.environmentType == environmentType) return environment;
    }
    return std::nullopt;
}

void to_json(nlohmann::json& json, const ParentWSRequestModel& model) {
    json = nlohmann::json::object();
    if (model.environmentsArray) json["Environments"] = *model.environmentsArray;
}
