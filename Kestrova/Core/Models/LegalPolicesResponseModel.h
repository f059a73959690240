#pragma once
// The legal-document list of the data service's terms reply: for the terms and conditions, the privacy policy,
// the open-source notices and the premium terms, the document's download address and version, and the identifier
// of the current terms. Read strictly (all five members are required) and kept whole in the account store, where
// the legal screens find their download addresses. Not the documents themselves, and nothing here downloads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/WebServiceModels.h"

// What every legal document entry offers: its address and its version, both as the service sent them.
class KESTROVA_APP_CORE_API LegalModelInterface {
public:
    virtual ~LegalModelInterface() = default;
    virtual const std::optional<std::string>& urlValue() const = 0;
    virtual void setUrlValue(std::optional<std::string> urlValue) = 0;
    virtual const std::optional<std::string>& version() const = 0;
    virtual void setVersion(std::optional<std::string> version) = 0;
};

// The shape the four document entries share; each entry is its own type so a screen cannot take the address of
// one document for another.
template <typename Entry>
class LegalDocumentEntry : public LegalModelInterface {
public:
    // "url" and "version" may be missing or null; when present they must be texts.
    static Decoded<Entry> decode(const nlohmann::json& json) {
        return decoding::run([&] {
            decoding::requireObject(json);
            Entry entry;
            entry.setUrlValue(decoding::optionalString(json, "url"));
            entry.setVersion(decoding::optionalString(json, "version"));
            return entry;
        });
    }

    const std::optional<std::string>& urlValue() const override { return urlValue_; }
    void setUrlValue(std::optional<std::string> urlValue) override { urlValue_ = std::move(urlValue); }
    const std::optional<std::string>& version() const override { return version_; }
    void setVersion(std::optional<std::string> version) override { version_ = std::move(version); }

private:
    std::optional<std::string> urlValue_;
    std::optional<std::string> version_;
};

class KESTROVA_APP_CORE_API LegalTermsAndConditionsModel final
    : public LegalDocumentEntry<LegalTermsAndConditionsModel> {};
class KESTROVA_APP_CORE_API LegalPrivacyPolicyModel final : public LegalDocumentEntry<LegalPrivacyPolicyModel> {};
class KESTROVA_APP_CORE_API LegalOpenSourceModel final : public LegalDocumentEntry<LegalOpenSourceModel> {};
class KESTROVA_APP_CORE_API LegalPremiumTermsAndConditionsModel final
    : public LegalDocumentEntry<LegalPremiumTermsAndConditionsModel> {};

// Writes "url" and "version", each only when present.
KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const LegalModelInterface& entry);

class KESTROVA_APP_CORE_API LegalPolicesResponseModel final {
public:
    // The only way to make a list. "termsAndConditions", "privacyPolicy", "openSource" and
    // "premiumTermsAndConditions" (entry objects) and "termsAndConditionsId" (a whole number) are required: the
    // first one missing, null, of another kind, or whose entry does not read fails the whole list.
    static Decoded<std::shared_ptr<LegalPolicesResponseModel>> decode(const nlohmann::json& json);

    LegalPolicesResponseModel(const LegalPolicesResponseModel&) = delete;
    LegalPolicesResponseModel& operator=(const LegalPolicesResponseModel&) = delete;

    std::optional<LegalTermsAndConditionsModel> termsAndConditionsModel;
    std::optional<LegalPrivacyPolicyModel> privacyPolicyModel;
    std::optional<LegalOpenSourceModel> openSourceModel;
    std::optional<LegalPremiumTermsAndConditionsModel> premiumTermsAndConditionsModel;
    // Not part of the JSON form.
    std::optional<WSResponseModel> wsResponseModel;
    std::optional<std::int64_t> termsAndConditionsId;

private:
    LegalPolicesResponseModel() = default;
};

// Writes the five members in reading order, each only when present; `wsResponseModel` is not written.
KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const LegalPolicesResponseModel& model);
