/*
 * Fills the scan request from one mailbox's sign-in record and converts the request and its reply
 * to and from JSON. The setAllValues without arguments takes the sign-up flag, the user and the
 * mailbox from the session and hands them to the other form, which chooses the source and copies
 * the fields. Absent fields are left out when writing, so a key in the JSON means that the field
 * was set.
 */
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"

#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"

void ScanIdRetrievalRequestAWSModel::setAllValues(bool isSignUpFlow, const std::optional<User>& user,
                                                  const std::optional<ConnectedEmail>& connectedEmail) {
    // Points into the arguments rather than copying them, so it must not be kept beyond this call.
    const EmailProviderModel* source = nullptr;
    // There is no fallback: signing up without a user leaves the source null even when a connected
    // mailbox was passed.
    if (isSignUpFlow) {
        if (user) source = &user->emailProviderModel;
    } else if (connectedEmail) {
        source = &connectedEmail->emailProviderModel;
    }
    // Resetting the whole record keeps a credential from an earlier mailbox from staying behind.
    if (!source) {
        *this = ScanIdRetrievalRequestAWSModel{};
        return;
    }
    password = source->password;
    authorizationCode = source->serverAuthCode;
    emailAddress = source->emailId;
    emailProvider = source->emailProvider ? std::optional<std::string>(toString(*source->emailProvider)) : std::nullopt;
    refreshToken = source->refreshToken;
}

Decoded<ScanIdRetrievalRequestAWSModel> ScanIdRetrievalRequestAWSModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        // The values are matched to the fields by position. All five have the same type, so a
        // changed field order in the struct would still compile and put values in the wrong
        // fields.
        return ScanIdRetrievalRequestAWSModel{
            decoding::optionalString(json, "emailAddress"), decoding::optionalString(json, "emailProvider"),
            decoding::optionalString(json, "authorizationCode"), decoding::optionalString(json, "password"),
            decoding::optionalString(json, "refreshToken")};
    });
}

void to_json(nlohmann::json& json, const ScanIdRetrievalRequestAWSModel& model) {
    // Starting from an empty object makes a request with no fields come out as {} rather than
    // null.
    json = nlohmann::json::object();
    if (model.emailAddress) json["emailAddress"] = *model.emailAddress;
    if (model.emailProvider) json["emailProvider"] = *model.emailProvider;
    if (model.authorizationCode) json["authorizationCode"] = *model.authorizationCode;
    if (model.password) json["password"] = *model.password;
    if (model.refreshToken) json["refreshToken"] = *model.refreshToken;
}

Decoded<ScanIdRetrievalResponseModel> ScanIdRetrievalResponseModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        ScanIdRetrievalResponseModel model;
        model.scanId = decoding::optionalString(json, "scanId");
        if (const auto* status = decoding::member(json, "wsResponseModel")) {
            model.wsResponseModel =
                decoding::nested("wsResponseModel", [&] { return decoding::readWSResponseModel(*status); });
        }
        return model;
    });
}

void to_json(nlohmann::json& json, const ScanIdRetrievalResponseModel& model) {
    json = nlohmann::json::object();
    if (model.scanId) json["scanId"] = *model.scanId;
    if (model.wsResponseModel) json["wsResponseModel"] = *model.wsResponseModel;
}

void ScanIdRetrievalRequestAWSModel::setAllValues() {
    setAllValues(GlobalVariables::isSignUpFlow(), KestrovaManager::user(), KestrovaManager::connectedEmail());
}
