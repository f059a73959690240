#pragma once
// The ingest-scan exchange: the request that hands the service one mailbox's
// credential, and the reply naming the scan it started. The request's JSON is
// the request body and so carries the credential; nothing here logs it.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/LoginDataModel.h"
#include "Kestrova/Core/Models/WebServiceModels.h"

struct KESTROVA_APP_CORE_API ScanIdRetrievalRequestAWSModel {
    std::optional<std::string> emailAddress;
    std::optional<std::string> emailProvider;  // the provider's raw text
    std::optional<std::string> authorizationCode;
    std::optional<std::string> password;
    std::optional<std::string> refreshToken;

    // Overwrites every field from the sign-in record of the mailbox being
    // scanned: the session user's own while signing up, otherwise the mailbox
    // being connected. The flag alone picks the source; with no source every
    // field becomes absent.
    void setAllValues(bool isSignUpFlow, const std::optional<User>& user,
                      const std::optional<ConnectedEmail>& connectedEmail);
    // The same from the session: its sign-up flag, user and mailbox being connected.
    void setAllValues();

    static Decoded<ScanIdRetrievalRequestAWSModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const ScanIdRetrievalRequestAWSModel& model);

struct KESTROVA_APP_CORE_API ScanIdRetrievalResponseModel {
    std::optional<std::string> scanId;
    std::optional<WSResponseModel> wsResponseModel;

    static Decoded<ScanIdRetrievalResponseModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const ScanIdRetrievalResponseModel& model);
