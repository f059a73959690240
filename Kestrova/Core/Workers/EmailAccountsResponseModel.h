#pragma once
// One connected mailbox as the data service lists it: its id, address, status and the time of its last scan.
// A shared record: the account store's list and the mailbox screens hold the same object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/WebServiceModels.h"
#include "Platform/Core/Object.h"

enum class EmailAccountStatus { active, reAuthenticate };

KESTROVA_APP_CORE_API std::string toString(EmailAccountStatus status);
template <>
KESTROVA_APP_CORE_API std::optional<EmailAccountStatus> fromString<EmailAccountStatus>(std::string_view text);

class KESTROVA_APP_CORE_API EmailAccountsResponseModel final : public platform::Object {
public:
    static std::shared_ptr<EmailAccountsResponseModel> create();
    // "emailAccountId" (integer) and "emailAddress" (text) are required; "status" and "lastScanTime" are read
    // when they are texts and left unset otherwise.
    static Decoded<std::shared_ptr<EmailAccountsResponseModel>> decode(const nlohmann::json& json);

    std::optional<std::int64_t> emailAccountId;
    std::optional<std::string> emailAddress;
    // The status as sent; setting it also sets `status`.
    const std::optional<std::string>& statusRaw() const { return statusRaw_; }
    void setStatusRaw(std::optional<std::string> statusRaw);
    // Derived from the raw status: absent when there is none or the app does not know its text.
    std::optional<EmailAccountStatus> status;
    // The time of the last scan as the service writes it; setting it also sets `lastScanTimeEpoch` when the
    // text is a service date (an unreadable text leaves the epoch as it was).
    const std::optional<std::string>& lastScanTime() const { return lastScanTime_; }
    void setLastScanTime(std::optional<std::string> lastScanTime);
    // "lastScanTime" in whole seconds since 1970.
    std::optional<std::int64_t> lastScanTimeEpoch;

private:
    EmailAccountsResponseModel() = default;
    std::optional<std::string> statusRaw_;
    std::optional<std::string> lastScanTime_;
};

// Writes the four sent members that are set; the derived ones are not written.
KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const EmailAccountsResponseModel& model);

// A mailbox list with its outcome.
struct KESTROVA_APP_CORE_API EmailAccountsResponseModels {
    std::optional<std::vector<std::shared_ptr<EmailAccountsResponseModel>>> userEmailAccounts;
    std::optional<WSResponseModel> wsResponseModel;
};
