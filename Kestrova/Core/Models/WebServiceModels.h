#pragma once
// What the service records share: the outcome fields of the small result
// records, the status record that the scan workers attach to their replies, and
// the base of the sign-up record.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Config/Environment.h"
#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"

// The outcome every small result record carries (last login, favourite change,
// account update, mailbox detach). The adopters are value records that derive
// from it and add their own fields.
struct KESTROVA_APP_CORE_API WebResponseModel {
    std::optional<nlohmann::json> jsonResponse;  // the reply as delivered
    std::optional<platform::Error> error;
    std::optional<bool> isSuccess;
};

// The status part that the scan workers attach to the reply records they hand on.
struct KESTROVA_APP_CORE_API WSResponseModel {
    std::optional<std::int64_t> statusCode;
    std::optional<platform::Error> error;  // never part of the JSON form
    std::optional<bool> isSuccess;

    // A value that is not an object gives the all-absent record; an object must
    // hold both "statusCode" and "isSuccess".
    static Decoded<WSResponseModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const WSResponseModel& model);

namespace decoding {
KESTROVA_APP_CORE_API WSResponseModel readWSResponseModel(const nlohmann::json& json);
}  // namespace decoding

// The common parts of a web-service request. Only the sign-up record derives
// from it, and nothing reads or writes these base fields; they fix its shape.
class KESTROVA_APP_CORE_API ParentWSRequestModel : public platform::Object {
public:
    static std::shared_ptr<ParentWSRequestModel> create();
    // "Environments" is required; the other fields stay absent.
    static Decoded<std::shared_ptr<ParentWSRequestModel>> decode(const nlohmann::json& json);

    // The first entry of that type; nothing when none matches or there is no list.
    std::optional<Environment> getEnvironmentDetails(EnvironmentTypes environmentType) const;

    std::optional<std::vector<Environment>> environmentsArray;
    std::optional<std::map<std::string, std::string>> headers;
    std::optional<std::map<std::string, nlohmann::json>> httpBody;
    std::optional<std::string> urlForGetRequest;

protected:
    ParentWSRequestModel() = default;
    void readBase(const nlohmann::json& json);
};

// Writes "Environments" only, and only when the list is present.
KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const ParentWSRequestModel& model);
