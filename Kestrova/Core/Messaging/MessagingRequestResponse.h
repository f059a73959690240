#pragma once
// The service layer's error codes and error bodies, and the request and reply
// records of the identity operations, the login and the profile update. These
// are carriers only: the operations build their bodies and fill the replies by
// hand, so none of the identity records has a JSON form of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"

// The one numbering of failures in the service layer. The last two are the
// platform's own URL-loading codes, which screens compare platform errors with.
enum class MessagingError : std::int64_t {
    fatal = 666,
    unknown = 999999,
    invalidUserName = 1000000,
    notAvailable = 1000001,
    tooManyAttempts = 1000002,
    userDeleted = 1000003,
    invalidToken = 1000004,
    invalidVerificationCode = 1000005,
    passwordPreviouslyUsed = 1000006,
    passwordDoesNotMatchPolicy = 1000007,
    invalidOtpCode = 1000008,
    notImplemented = 1000009,
    policyViolation = 1000010,
    invalidPhoneNumber = 1000011,
    userAlreadyEnrolledInSms = 1000012,
    phoneNumberAlreadyUsed = 1000013,
    invalidUserNameOrPassword = 1000014,
    userNotEnrolledInSms = 1000015,
    missingInputData = 1000016,
    expiredToken = 1000017,
    noInternetConnectivity = -1009,
    sslConnectivityError = -1200,
};

constexpr std::int64_t rawValue(MessagingError error) { return static_cast<std::int64_t>(error); }
// The case whose raw value is `raw`; no case for any other integer.
KESTROVA_APP_CORE_API std::optional<MessagingError> messagingErrorFromRawValue(std::int64_t raw);

// The error body of a failed reply, read through the lenient mapper: reading
// never fails, and a key the body lacks (or holds in another kind) stays empty.
struct KESTROVA_APP_CORE_API ErrorResponse {
    std::optional<std::string> code;
    std::optional<std::vector<std::string>> errorDescription;

    // "code", or "Code" when "code" gives no text; then the "description" lines.
    static ErrorResponse map(const nlohmann::json& body);
};

// The login operation's input: a password grant or a refresh-token grant.
struct KESTROVA_APP_CORE_API LoginRequest {
    enum class GrantType { refreshToken, password };
    enum class Scope { offline, email };

    // Where the audience would point; no operation sends it.
    static constexpr const char* defaultAudience = "https://api.kestrova.app/api/v1";

    GrantType grantType = GrantType::password;
    std::optional<std::string> refreshToken;
    std::optional<std::string> username;
    std::optional<std::string> password;
    Scope scope = Scope::email;
    std::string audience = defaultAudience;

    LoginRequest(std::string username, std::string password, Scope scope);
    LoginRequest(std::string username, std::string password, Scope scope, std::string audience);
    LoginRequest(std::string refreshToken, GrantType grantType);

    // The body the login operation sends: {"username", "password", "scope"} for a
    // complete password grant, {"refresh_token"} for a refresh-token grant with a
    // token, and no body (the request is refused) for anything else.
    std::optional<nlohmann::json> requestBody() const;
};

KESTROVA_APP_CORE_API std::string toString(LoginRequest::GrantType grantType);
KESTROVA_APP_CORE_API std::string toString(LoginRequest::Scope scope);
template <>
KESTROVA_APP_CORE_API std::optional<LoginRequest::GrantType> fromString<LoginRequest::GrantType>(std::string_view text);
template <>
KESTROVA_APP_CORE_API std::optional<LoginRequest::Scope> fromString<LoginRequest::Scope>(std::string_view text);
// The path the login operation appends to the identity service's base address.
KESTROVA_APP_CORE_API std::string endpointSuffix(LoginRequest::GrantType grantType);

// The profile update. The update-user operation sends the first three fields;
// the premium upgrade fills the last three.
struct KESTROVA_APP_CORE_API UpdateUserRequestModel {
    std::optional<std::string> zipCode;
    std::optional<std::string> state;
    std::optional<std::string> phoneNumber;
    std::optional<std::string> action;
    std::optional<std::string> providerCode;
    std::optional<std::string> serviceTypeId;

    bool operator==(const UpdateUserRequestModel&) const = default;
};

// What the update-user operation hands to its success callback.
struct KESTROVA_APP_CORE_API UpdateUserResponseModel {
    std::optional<nlohmann::json> jsonResponse;
    std::optional<bool> isSuccess;
    std::optional<std::string> error;
};

// Identity request records: filled by a scene or worker, read field by field by
// the operation that sends them.

struct KESTROVA_APP_CORE_API CheckUsernameAvailabilityRequest {
    std::string userName;
};

struct KESTROVA_APP_CORE_API CheckEmailAvailabilityRequest {
    std::string email;
};

struct KESTROVA_APP_CORE_API SignUpRequest {
    std::string email;
    std::string userName;
    std::string password;
    std::string firstName;
    std::string lastName;
};

struct KESTROVA_APP_CORE_API EnrollPhoneRequest {
    std::string userName;
    std::string phoneNumber;

    bool operator==(const EnrollPhoneRequest&) const = default;
};

struct KESTROVA_APP_CORE_API VerifyOtpRequest {
    std::string userName;
    std::string transactionToken;
    std::string code;
    std::string phoneNumber;  // carried, not sent
    std::string zipCode;
    std::string state;

    bool operator==(const VerifyOtpRequest&) const = default;
};

struct KESTROVA_APP_CORE_API ForgotPasswordRequest {
    std::string userName;
};

struct KESTROVA_APP_CORE_API ForgotUsernameRequest {
    std::string phoneNumber;

    bool operator==(const ForgotUsernameRequest&) const = default;
};

struct KESTROVA_APP_CORE_API RetrieveUserNameRequest {
    std::string phoneNumber;
    std::string otpCode;
};

struct KESTROVA_APP_CORE_API ChangePhoneNumberRequest {
    std::string userName;  // carried, not sent
    std::string phoneNumber;
};

struct KESTROVA_APP_CORE_API ResetPasswordRequest {
    std::string userName;
    std::string otpCode;
    std::string password;
};

struct KESTROVA_APP_CORE_API ConfirmOldPasswordRequest {
    ConfirmOldPasswordRequest(std::string username, std::string password)
        : username(std::move(username)), password(std::move(password)) {}

    std::optional<std::string> username;
    std::optional<std::string> password;
};

struct KESTROVA_APP_CORE_API UpdatePasswordRequest {
    std::string accessToken;
    std::optional<std::string> password;
};

struct KESTROVA_APP_CORE_API UpdateUserMetadataRequest {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::string accessToken;
};

struct KESTROVA_APP_CORE_API DeleteUserRequest {
    std::string userName;
};

struct KESTROVA_APP_CORE_API DeleteUserByPhoneNumberRequest {
    std::string phoneNumber;
};

// Identity reply records: created and filled by the operation from the reply's keys.

struct KESTROVA_APP_CORE_API EnrollPhoneResponse {
    std::string transactionToken;
};

struct KESTROVA_APP_CORE_API ForgotUsernameResponse {
    std::optional<std::string> code;
    std::optional<std::string> description;
};

struct KESTROVA_APP_CORE_API RetrieveUserNameResponse {
    std::optional<std::string> code;
    std::optional<std::vector<std::string>> description;
};

struct KESTROVA_APP_CORE_API ChangePhoneNumberResponse {
    std::string transactionToken;
};

struct KESTROVA_APP_CORE_API ConfirmOldPasswordResponse {
    std::optional<std::string> accessToken;
};

struct KESTROVA_APP_CORE_API UpdatePasswordResponse {
    std::optional<std::string> code;
    std::optional<std::string> description;
};

struct KESTROVA_APP_CORE_API UpdateUserMetadataResponse {
    std::optional<std::string> code;
    std::optional<std::vector<std::string>> description;
};
