/*
 * Converts between the service layer's records and what goes over the wire: raw error numbers,
 * error bodies, login bodies and the texts of the login enums. Input that does not fit gives an
 * empty optional or an empty field instead of an error, so callers check for a value. A
 * LoginRequest is filled by one of its constructors, and requestBody then decides from the grant
 * type and the fields present whether there is anything to send.
 */
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"

#include <array>

// Searches a list instead of casting, since a cast would accept any integer. -1009 gives
// noInternetConnectivity, 1000018 gives nothing. A code added to the enum must be added to this
// list too, or its number will not be recognised.
std::optional<MessagingError> messagingErrorFromRawValue(std::int64_t raw) {
    static constexpr std::array all = {
        MessagingError::fatal,
        MessagingError::unknown,
        MessagingError::invalidUserName,
        MessagingError::notAvailable,
        MessagingError::tooManyAttempts,
        MessagingError::userDeleted,
        MessagingError::invalidToken,
        MessagingError::invalidVerificationCode,
        MessagingError::passwordPreviouslyUsed,
        MessagingError::passwordDoesNotMatchPolicy,
        MessagingError::invalidOtpCode,
        MessagingError::notImplemented,
        MessagingError::policyViolation,
        MessagingError::invalidPhoneNumber,
        MessagingError::userAlreadyEnrolledInSms,
        MessagingError::phoneNumberAlreadyUsed,
        MessagingError::invalidUserNameOrPassword,
        MessagingError::userNotEnrolledInSms,
        MessagingError::missingInputData,
        MessagingError::expiredToken,
        MessagingError::noInternetConnectivity,
        MessagingError::sslConnectivityError,
    };
    for (auto error : all) {
        if (rawValue(error) == raw) return error;
    }
    return std::nullopt;
}

namespace {
// A value of another kind counts as missing; a code of 42 is not turned into "42".
std::optional<std::string> mappedText(const nlohmann::json& body, const char* key) {
    auto found = body.find(key);
    if (found == body.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}
}  // namespace

ErrorResponse ErrorResponse::map(const nlohmann::json& body) {
    ErrorResponse response;
    if (!body.is_object()) return response;
    response.code = mappedText(body, "code");
    // The fallback depends on the text, not on the key: {"code": 42, "Code": "E1"} gives "E1",
    // while an empty "code" text is kept and stops the search.
    if (!response.code) response.code = mappedText(body, "Code");
    auto description = body.find("description");
    // A description that is a single text is left out. An empty list gives a present but empty
    // vector.
    if (description != body.end() && description->is_array()) {
        std::vector<std::string> lines;
        bool allText = true;
        for (const auto& line : *description) {
            // One line of another kind drops the lines already gathered: ["a", 3] leaves the
            // description empty, not ["a"].
            if (!line.is_string()) {
                allText = false;
                break;
            }
            lines.push_back(line.get<std::string>());
        }
        // The mapper takes a list only when it converts whole.
        if (allText) response.errorDescription = std::move(lines);
    }
    return response;
}

LoginRequest::LoginRequest(std::string username, std::string password, Scope scope)
    : LoginRequest(std::move(username), std::move(password), scope, defaultAudience) {}

LoginRequest::LoginRequest(std::string username, std::string password, Scope scope, std::string audience)
    : grantType(GrantType::password),
      username(std::move(username)),
      password(std::move(password)),
      scope(scope),
      audience(std::move(audience)) {}

// Leaves username and password unset, so passing the password grant here makes a request without a
// body.
LoginRequest::LoginRequest(std::string refreshToken, GrantType grantType)
    : grantType(grantType), refreshToken(std::move(refreshToken)) {}

// Checks that the fields are present, not that they hold text, so empty credentials still make a
// body. The audience is left out of both bodies, and the scope goes with the password grant alone.
std::optional<nlohmann::json> LoginRequest::requestBody() const {
    if (grantType == GrantType::password && username && password) {
        return nlohmann::json{{"username", *username}, {"password", *password}, {"scope", toString(scope)}};
    }
    if (grantType == GrantType::refreshToken && refreshToken) {
        return nlohmann::json{{"refresh_token", *refreshToken}};
    }
    return std::nullopt;
}

// These texts and those in fromString below must stay in step, or a value written by one will not
// be read back by the other.
std::string toString(LoginRequest::GrantType grantType) {
    return grantType == LoginRequest::GrantType::refreshToken ? "refresh_token" : "password";
}

std::string toString(LoginRequest::Scope scope) {
    return scope == LoginRequest::Scope::offline ? "offline_access" : "email";
}

// The match is exact, including case: "Password" gives nothing.
template <>
std::optional<LoginRequest::GrantType> fromString<LoginRequest::GrantType>(std::string_view text) {
    if (text == "refresh_token") return LoginRequest::GrantType::refreshToken;
    if (text == "password") return LoginRequest::GrantType::password;
    return std::nullopt;
}

template <>
std::optional<LoginRequest::Scope> fromString<LoginRequest::Scope>(std::string_view text) {
    if (text == "offline_access") return LoginRequest::Scope::offline;
    if (text == "email") return LoginRequest::Scope::email;
    return std::nullopt;
}

// The refresh grant goes to its own path; any other grant logs in.
std::string endpointSuffix(LoginRequest::GrantType grantType) {
    return grantType == LoginRequest::GrantType::refreshToken ? "/renew" : "/login";
}
