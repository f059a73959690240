/*
 * Reads the terms reply's list member by member and writes it back as JSON. The document entries
 * go through one shared template, which turns an entry's error into a failure of the whole decode,
 * so a caller gets a complete list or an error. Writing is looser: what is absent is left out.
 */
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"

#include <string_view>

namespace {
template <typename Entry>
Entry requiredEntry(const nlohmann::json& json, std::string_view key) {
    const auto& value = decoding::requiredMember(json, key);
    return decoding::nested(key, [&] {
        auto entry = Entry::decode(value);
        // The entry's decode returns its error; thrown again here, it passes through `nested` with
        // the key and ends the outer `run`.
        if (!entry) throw decoding::DecodingFailure(entry.error());
        return std::move(*entry);
    });
}
}  // namespace

Decoded<std::shared_ptr<LegalPolicesResponseModel>> LegalPolicesResponseModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        // The constructor is private, so `std::make_shared` could not call it.
        std::shared_ptr<LegalPolicesResponseModel> model(new LegalPolicesResponseModel());
        model->termsAndConditionsModel = requiredEntry<LegalTermsAndConditionsModel>(json, "termsAndConditions");
        model->privacyPolicyModel = requiredEntry<LegalPrivacyPolicyModel>(json, "privacyPolicy");
        model->openSourceModel = requiredEntry<LegalOpenSourceModel>(json, "openSource");
        model->premiumTermsAndConditionsModel =
            requiredEntry<LegalPremiumTermsAndConditionsModel>(json, "premiumTermsAndConditions");
        model->termsAndConditionsId = decoding::requiredInt64(json, "termsAndConditionsId");
        return model;
    });
}

void to_json(nlohmann::json& json, const LegalModelInterface& entry) {
    json = nlohmann::json::object();
    if (entry.urlValue()) json["url"] = *entry.urlValue();
    if (entry.version()) json["version"] = *entry.version();
}

void to_json(nlohmann::json& json, const LegalPolicesResponseModel& model) {
    json = nlohmann::json::object();
    auto put = [&json](const char* key, const auto& entry) {
        // Test first: `json[key]` alone would add a null member for an absent entry.
        if (entry) to_json(json[key], *entry);
    };
    put("termsAndConditions", model.termsAndConditionsModel);
    put("privacyPolicy", model.privacyPolicyModel);
    put("openSource", model.openSourceModel);
    put("premiumTermsAndConditions", model.premiumTermsAndConditionsModel);
    if (model.termsAndConditionsId) json["termsAndConditionsId"] = *model.termsAndConditionsId;
}
