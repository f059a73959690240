#pragma once
// One connected mailbox as the data service lists it: its id, address, status and the time of its last scan.
// A shared record: the account store's list and the mailbox screens hold the same object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Kestrova/Shared/Models/JSONDecoding.h"
#include "Platform/Core/Object.h"

enum class EmailAccountStatus { active, reAuthenticate };

std::string toString(EmailAccountStatus status);
template <>
std::optional<EmailAccountStatus> fromString<EmailAccountStatus>(std::string_view text);

class EmailAccountsResponseModel final : public platform::Object {
public:
    static std::shared_ptr<EmailAccountsResponseModel> create();
    // "emailAccountId" (integer), "emailAddress", "status" and "lastScanTime" (texts) are all required.
    static Decoded<std::shared_ptr<EmailAccountsResponseModel>> decode(const nlohmann::json& json);

    std::optional<std::int64_t> emailAccountId;
    std::optional<std::string> emailAddress;
    // Absent for a status text the app does not know.
    std::optional<EmailAccountStatus> status;
    // "lastScanTime" in whole seconds since 1970; absent when the text is not a service date.
    std::optional<std::int64_t> lastScanTimeEpoch;

private:
    EmailAccountsResponseModel() = default;
};
