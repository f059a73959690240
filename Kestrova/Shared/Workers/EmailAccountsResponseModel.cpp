/*
 * Decodes one mailbox record from the service's JSON and converts its status to and from the
 * service's text. A missing required field fails the whole decode, while a status or date text
 * that is present but not understood only leaves its own field empty.
 */
#include "Kestrova/Shared/Workers/EmailAccountsResponseModel.h"

#include "Kestrova/Shared/Models/ModelText.h"

std::string toString(EmailAccountStatus status) {
    return status == EmailAccountStatus::active ? "Active" : "ReAuthenticate";
}

// The match is exact, including case: "active" gives nothing.
template <>
std::optional<EmailAccountStatus> fromString<EmailAccountStatus>(std::string_view text) {
    if (text == "Active") return EmailAccountStatus::active;
    if (text == "ReAuthenticate") return EmailAccountStatus::reAuthenticate;
    return std::nullopt;
}

std::shared_ptr<EmailAccountsResponseModel> EmailAccountsResponseModel::create() {
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<EmailAccountsResponseModel>(new EmailAccountsResponseModel());
}

Decoded<std::shared_ptr<EmailAccountsResponseModel>> EmailAccountsResponseModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        const auto& object = decoding::requireObject(json);
        auto model = create();
        model->emailAccountId = decoding::requiredInt64(object, "emailAccountId");
        model->emailAddress = decoding::requiredString(object, "emailAddress");
        model->status = fromString<EmailAccountStatus>(decoding::requiredString(object, "status"));
        model->lastScanTimeEpoch = modeltext::serviceDateSeconds(decoding::requiredString(object, "lastScanTime"));
        return model;
    });
}
