#pragma once
// The login data of a session: the signed-in user, the mailbox being added or
// reconnected, a user-name and password pair with a JSON form, and the records
// of the last-login call. The session state holds the first two in memory only;
// nothing here stores or logs them.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/WebServiceModels.h"

// The user of the current session. Every change of the e-mail address replaces
// the mailbox sign-in record with a fresh one for the new address, so a
// sign-in made for the old address cannot be sent for the new one.
class KESTROVA_APP_CORE_API User {
public:
    // Note the argument order, which is not the order of the fields.
    User(std::string sub, std::string phoneNumberVerified, std::string phoneNumber, std::string firstname,
         std::string lastname, std::string email, std::string password, std::string username);
    explicit User(std::string username);
    // From the user-info reply's profile object. Only texts count; anything else
    // reads as the empty text. Detects no provider.
    static User fromDictionary(const nlohmann::json& dictionary);

    const std::string& email() const { return email_; }
    void setEmail(std::string email);

    std::string sub;
    std::string phoneNumberVerified;
    std::string phoneNumber;
    std::string username;
    std::string password;
    EmailProviderModel emailProviderModel;
    std::optional<std::string> user_id;
    std::optional<std::string> firstname;
    std::optional<std::string> lastname;

private:
    User(std::string email, EmailProviderModel model);
    void setupEmailProvider();

    std::string email_;
};

// The mailbox being added or reconnected: its address in lower case, and the
// sign-in record whose address and provider keep the case as typed.
struct KESTROVA_APP_CORE_API ConnectedEmail {
    explicit ConnectedEmail(const std::string& email);

    std::string email;
    EmailProviderModel emailProviderModel;
};

struct KESTROVA_APP_CORE_API LoginDataModel {
    std::optional<std::string> userName;
    std::optional<std::string> password;

    static Decoded<LoginDataModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const LoginDataModel& model);

// The body of the last-login call: the device and its network address.
struct KESTROVA_APP_CORE_API LastLoginDateRequestModel {
    std::optional<std::string> deviceId;
    std::optional<std::string> ipAddress;

    static Decoded<LastLoginDateRequestModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const LastLoginDateRequestModel& model);

// The outcome of a last-login call, as a caller keeps it; no JSON form.
struct KESTROVA_APP_CORE_API LastLoginDateResponseModel : WebResponseModel {
    LastLoginDateResponseModel() = default;
    LastLoginDateResponseModel(std::optional<nlohmann::json> jsonResponse, std::optional<bool> isSuccess,
                               std::optional<platform::Error> error, std::optional<std::string> statusMessage)
        : WebResponseModel{std::move(jsonResponse), std::move(error), isSuccess},
          statusMessage(std::move(statusMessage)) {}

    std::optional<std::string> statusMessage;
};
