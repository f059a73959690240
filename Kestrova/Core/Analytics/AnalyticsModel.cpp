/*
 * Builds the model in two steps: decode reads the environments from the JSON, then getInstance
 * adds the default key from the bundle's information dictionary, which decode never sees. A model
 * made by decode alone therefore has an empty default key, and getCrashReportUserKey can return an
 * empty string.
 */
#include "Kestrova/Core/Analytics/AnalyticsModel.h"

namespace {
constexpr const char* defaultKeySetting = "CrashReportDefaultKey";
}  // namespace

Decoded<AnalyticsModel> AnalyticsModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        const auto& list = decoding::requiredMember(json, "Environment");
        if (!list.is_array()) {
            decoding::fail(DecodingError::Kind::typeMismatch, "Environment",
                           std::string("expected an array, found ") + list.type_name());
        }
        AnalyticsModel model;
        for (std::size_t index = 0; index < list.size(); ++index) {
            // The third entry is read under the label "Environment[2]", which tells the entries
            // apart when one fails to decode.
            model.analyticsEnvironmentsArray.push_back(decoding::nested(
                "Environment[" + std::to_string(index) + "]", [&] { return decoding::readEnvironment(list[index]); }));
        }
        return model;
    });
}

std::shared_ptr<AnalyticsModel> AnalyticsModel::getInstance(const platform::Bundle& bundle) {
    auto root = bundle.propertyList(analyticsModelFileName);
    if (!root) return nullptr;
    auto decoded = decode(*root);
    if (!decoded) return nullptr;
    auto model = std::make_shared<AnalyticsModel>(std::move(*decoded));
    const auto& info = bundle.infoDictionary();
    // A missing setting, or one that is not a string, leaves the default key empty; the model is
    // still returned, unlike with an unreadable property list.
    if (auto found = info.find(defaultKeySetting); found != info.end() && found->is_string()) {
        model->crashReportDefaultKey = found->get<std::string>();
    }
    return model;
}

std::string AnalyticsModel::getCrashReportUserKey(EnvironmentTypes environmentType) const {
    // An entry of the type without a key (the shipped list leaves them empty for a deployment to fill) gives
    // way to a later one, and in the end to the default key.
    for (const auto& environment : analyticsEnvironmentsArray) {
        if (environment.environmentType == environmentType && environment.crashReportUserKey &&
            !environment.crashReportUserKey->empty()) {
            return *environment.crashReportUserKey;
        }
    }
    return crashReportDefaultKey;
}
