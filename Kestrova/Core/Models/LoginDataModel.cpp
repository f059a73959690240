/*
 * Builds the session's user and the connected mailbox, and converts the login and last-login
 * records to and from JSON. A user's address and sign-in record are kept in step by one private
 * method, which rebuilds the record and looks up the provider; reading a profile bypasses it.
 * Profile reading tolerates members of the wrong kind, while the records' decoders report a
 * failure.
 */
#include "Kestrova/Core/Models/LoginDataModel.h"

#include "Platform/Text/Text.h"

namespace {
EmailProviderModel freshProviderModel(const std::string& emailId) {
    return EmailProviderModel(false, emailId, std::nullopt, std::nullopt, std::nullopt);
}

std::string textOrEmpty(const nlohmann::json& dictionary, const char* key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

// Unlike textOrEmpty, keeps a missing text apart from an empty one; the phone number's fallback
// relies on that.
std::optional<std::string> textIfPresent(const nlohmann::json& dictionary, const char* key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}
}  // namespace

// The record is first built from `email` before `email_`, declared last, moves it away; the body
// then replaces it with one that has a provider.
User::User(std::string sub, std::string phoneNumberVerified, std::string phoneNumber, std::string firstname,
           std::string lastname, std::string email, std::string password, std::string username)
    : sub(std::move(sub)),
      phoneNumberVerified(std::move(phoneNumberVerified)),
      phoneNumber(std::move(phoneNumber)),
      username(std::move(username)),
      password(std::move(password)),
      emailProviderModel(freshProviderModel(email)),
      firstname(std::move(firstname)),
      lastname(std::move(lastname)),
      email_(std::move(email)) {
    setupEmailProvider();
}

User::User(std::string username) : User("", "", "", "", "", "", "", std::move(username)) {}

User::User(std::string email, EmailProviderModel model)
    : emailProviderModel(std::move(model)), email_(std::move(email)) {}

User User::fromDictionary(const nlohmann::json& dictionary) {
    // Static because `source` may refer to it; a profile that is not an object reads as one
    // without members.
    static const nlohmann::json empty = nlohmann::json::object();
    const auto& source = dictionary.is_object() ? dictionary : empty;
    std::string email = textOrEmpty(source, "email");
    User user(email, freshProviderModel(email));
    user.sub = textOrEmpty(source, "sub");
    user.phoneNumberVerified = textOrEmpty(source, "phoneNumberVerified");
    auto phoneNumber = textIfPresent(source, "phonenumber");
    // The lower-case key wins even when its text is empty: {"phonenumber": "", "phoneNumber":
    // "123"} gives "".
    if (!phoneNumber) phoneNumber = textIfPresent(source, "phoneNumber");
    user.phoneNumber = phoneNumber.value_or("");
    user.firstname = textOrEmpty(source, "firstname");
    user.lastname = textOrEmpty(source, "lastname");
    user.username = textOrEmpty(source, "username");
    user.password = textOrEmpty(source, "password");
    user.user_id = textOrEmpty(source, "user_id");
    return user;
}

void User::setEmail(std::string email) {
    email_ = std::move(email);
    // Must follow the assignment, since the new record is built from `email_`.
    setupEmailProvider();
}

void User::setupEmailProvider() {
    emailProviderModel = freshProviderModel(email_);
    emailProviderModel.emailProvider = getEmailProvider(email_);
}

ConnectedEmail::ConnectedEmail(const std::string& email)
    : email(platform::text::lowercased(email)), emailProviderModel(freshProviderModel(email)) {
    emailProviderModel.emailProvider = getEmailProvider(email);
}

Decoded<LoginDataModel> LoginDataModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        // The braces fill the fields in declaration order; both have the same type, so reordering
        // them would swap the values silently.
        return LoginDataModel{decoding::optionalString(json, "userName"), decoding::optionalString(json, "password")};
    });
}

void to_json(nlohmann::json& json, const LoginDataModel& model) {
    // Starting from an object makes a model with no fields {} rather than null, which decode would
    // refuse.
    json = nlohmann::json::object();
    if (model.userName) json["userName"] = *model.userName;
    if (model.password) json["password"] = *model.password;
}

Decoded<LastLoginDateRequestModel> LastLoginDateRequestModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        return LastLoginDateRequestModel{decoding::optionalString(json, "deviceId"),
                                         decoding::optionalString(json, "ipAddress")};
    });
}

void to_json(nlohmann::json& json, const LastLoginDateRequestModel& model) {
    json = nlohmann::json::object();
    if (model.deviceId) json["deviceId"] = *model.deviceId;
    if (model.ipAddress) json["ipAddress"] = *model.ipAddress;
}
