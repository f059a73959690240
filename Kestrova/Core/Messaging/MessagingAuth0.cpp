// The real client's direct road, taken by the update-user operation and the
// identity operations: one call path for all of them, which sends the body an
// operation builds under its fixed keys to the identity service's base address
// plus the operation's path, takes only status 200 as success (where the reply
// reads into the operation's record) and never repeats. What differs from one
// operation to the next is only its wire form, below: the body, a token
// header, and the few replies that carry tokens or count as answers though
// their status is not 200.

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "Kestrova/Core/Config/BuildConfiguration.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Messaging/CrashReporterTransactions.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Messaging/ReplyMembers.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/Console.h"

namespace {

// A JSON object whose members are all texts.
bool isObjectOfTexts(const std::optional<nlohmann::json>& reply) {
    // A missing reply does not match. An empty object does, since the loop finds no member that is
    // not a text. `{"error": "x", "count": 1}` fails because of the number.
    if (!reply || !reply->is_object()) return false;
    for (const auto& [key, value] : reply->items()) {
        if (!value.is_string()) return false;
    }
    return true;
}

using messaging::detail::textListMember;
using messaging::detail::textMember;

// Checks only that the keys are there, not what they hold: `{"code": null}` has the member "code".
// Callers still have to check the type of each value they read.
bool hasMembers(const std::optional<nlohmann::json>& reply, std::initializer_list<const char*> keys) {
    if (!reply || !reply->is_object()) return false;
    for (const char* key : keys) {
        if (!reply->contains(key)) return false;
    }
    return true;
}

// Keeps the key in the body with a JSON null when there is no text, instead of leaving the key
// out.
nlohmann::json textOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

// A body that cannot be written as JSON text (a text that is not UTF-8) is refused before sending.
bool isWritable(const std::optional<nlohmann::json>& body) {
    // No body means there is nothing to write, so the request may go out.
    if (!body) return true;
    // `dump` throws on text that is not valid UTF-8, so this trial run finds the problem while the
    // caller can still be answered with an error. The written text itself is dropped.
    try {
        (void)body->dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

std::string bearer(const std::string& token) { return "Bearer " + token; }

}  // namespace

// Checks run in a fixed order: the body, the HTTP layer, then the base address. An unwritable body
// is therefore reported even when no HTTP layer is set. Once the request is sent, `onReply` or
// `onFailure` closes the transaction and answers the caller.
void MessagingApigee::sendDirectCall(DirectCall call, MessagingErrorCompletion errorCompletion,
                                     std::optional<std::string> transactionIdentifier) {
    // Both the reporter and the transaction name can be absent, so every use below tests for both;
    // timing is then skipped and the request itself is unaffected.
    auto transactions = CrashReporterTransactions::shared();
    if (!isWritable(call.body)) {
        // The transaction is failed first because the next statement moves `fatal` away.
        auto fatal = createFatalError();
        if (transactionIdentifier && transactions) transactions->failTransaction(*transactionIdentifier, fatal);
        callErrorCompletionOnMainThread(std::move(fatal), std::move(errorCompletion));
        return;
    }
    if (!messagingRest) return;
    // An operation that brings its own address does not use the identity base, so an empty base
    // only stops the others. Without this check the bare path would be sent as the address.
    if (!call.address && auth0BaseUrl.empty()) {
        auto notSetUp = createNotSetUpError(BuildConfiguration::missingServiceSettings("auth0BaseUrl"));
        if (transactionIdentifier && transactions) transactions->failTransaction(*transactionIdentifier, notSetUp);
        callErrorCompletionOnMainThread(std::move(notSetUp), std::move(errorCompletion));
        return;
    }
    // Base and path are joined as they are; no slash is added between them.
    auto address = call.address ? *call.address : auth0BaseUrl + call.path;
    auto onStatus200 = std::move(call.onStatus200);
    auto onOtherStatus = std::move(call.onOtherStatus);
    auto beforeReply = std::move(call.beforeReply);
    // The closure holds copies of what it needs and no `this`, so a late reply does not depend on
    // this object still existing.
    auto onReply = [transactions, transactionIdentifier, beforeReply, onStatus200, onOtherStatus, errorCompletion](
                       int status, std::optional<JSONText> replyText) {
        // Identity replies are small and every one is read member by member.
        std::optional<nlohmann::json> reply;
        // An empty reply body leaves `reply` without a value, so each handler below has to cope
        // with that.
        if (replyText) reply = replyText->json();
        if (beforeReply) beforeReply();
        // The transaction ends with the HTTP status before the reply is judged. A 200 whose body
        // turns out to be unusable is therefore still recorded as a 200.
        if (transactionIdentifier && transactions) transactions->endTransaction(*transactionIdentifier, status);
        if (status == 200) {
            // The handler's result decides who answers: true means it has already called the
            // success callback, false means it has called nothing. A handler that answered and
            // then returned false would make the caller hear twice.
            if (!onStatus200 || !onStatus200(reply))
                callErrorCompletionOnMainThread(createFatalError(), errorCompletion);
            return;
        }
        // The same contract as for status 200: true stops here, false leaves the answer to the
        // error table.
        if (onOtherStatus && onOtherStatus(status, reply)) return;
        handleNon200StatusCode(status, reply, errorCompletion);
    };
    // The reporter gets the transport error as it came, while the caller gets the mapped one from
    // `createDefaultError`.
    auto onFailure = [transactions, transactionIdentifier, errorCompletion](const platform::Error& error) {
        if (transactionIdentifier && transactions) transactions->failTransaction(*transactionIdentifier, error);
        callErrorCompletionOnMainThread(createDefaultError(error), errorCompletion);
    };
    messagingRest->send(address, call.headers, call.params, call.body, call.method, std::move(onReply),
                        std::move(onFailure), call.functionName);
}

namespace {

// What one operation puts on the wire beyond its line in the table.
struct WireRequest {
    // No value means no body at all, which differs from a body that is JSON null.
    std::optional<nlohmann::json> body;
    std::optional<MessagingRest::Headers> headers;
    std::optional<MessagingRest::Params> params;
    // In place of the table's path, where the request chooses it.
    std::optional<std::string> path;
};
// The request as sent, or the error of a request refused before sending.
using PreparedRequest = std::variant<WireRequest, platform::Error>;

// Leaves `path` and `params` unset; an operation that needs them sets them on the result, as login
// does with its path.
WireRequest sending(nlohmann::json body, std::optional<MessagingRest::Headers> headers = std::nullopt) {
    WireRequest wire;
    wire.body = std::move(body);
    wire.headers = std::move(headers);
    return wire;
}

MessagingRest::Headers authorization(const std::string& token) { return {{"Authorization", bearer(token)}}; }

// An operation without a body, headers or query.
template <typename Operation>
PreparedRequest wireRequest(Operation, const typename Operation::Request&) {
    // For its own operation, a non-template overload below is preferred over this template. An
    // operation added to the table without such an overload still compiles and goes out with
    // nothing but its address and method.
    return WireRequest{};
}

// All three values are required, and one missing value refuses the request before sending. An
// empty text counts as present. The key here is "phoneNumber", whereas the identity operations
// write "phone_number".
PreparedRequest wireRequest(messaging::updateUserPost, const UpdateUserRequestModel& request) {
    if (!request.phoneNumber || !request.state || !request.zipCode) return MessagingImplBase::createFatalError();
    return sending(nlohmann::json{
        {"state", *request.state}, {"zipCode", *request.zipCode}, {"phoneNumber", *request.phoneNumber}});
}

PreparedRequest wireRequest(messaging::checkUsernameAvailability, const CheckUsernameAvailabilityRequest& request) {
    return sending(nlohmann::json{{"username", request.userName}});
}

PreparedRequest wireRequest(messaging::checkEmailAvailabilty, const CheckEmailAvailabilityRequest& request) {
    return sending(nlohmann::json{{"email", request.email}});
}

// The names are nested under "user_metadata" here, while `updateUserMetadata` sends the same two
// keys at the top level.
PreparedRequest wireRequest(messaging::signUp, const SignUpRequest& request) {
    return sending(
        nlohmann::json{{"email", request.email},
                       {"username", request.userName},
                       {"password", request.password},
                       {"user_metadata", {{"firstname", request.firstName}, {"lastname", request.lastName}}}});
}

PreparedRequest wireRequest(messaging::enrollPhone, const EnrollPhoneRequest& request) {
    return sending(nlohmann::json{{"username", request.userName}, {"phone_number", request.phoneNumber}});
}

// The token for the header comes with the request; the access token in the keychain is not
// consulted.
PreparedRequest wireRequest(messaging::verifyOtp, const VerifyOtpRequest& request) {
    return sending(
        nlohmann::json{
            {"username", request.userName}, {"code", request.code}, {"zip", request.zipCode}, {"state", request.state}},
        authorization(request.transactionToken));
}

// The request builds its own body and can decline to, which ends in the fatal error. The grant
// type also selects the path, which replaces the table's endpoint in `sendDirect`.
PreparedRequest wireRequest(messaging::login, const LoginRequest& request) {
    auto body = request.requestBody();
    if (!body) return MessagingImplBase::createFatalError();
    auto wire = sending(std::move(*body));
    wire.path = endpointSuffix(request.grantType);
    return wire;
}

// Both values must be present, unlike in `updatePassword`, where a missing password is sent as
// null.
PreparedRequest wireRequest(messaging::confirmOldPassword, const ConfirmOldPasswordRequest& request) {
    if (!request.username || !request.password) return MessagingImplBase::createFatalError();
    return sending(nlohmann::json{{"username", *request.username}, {"password", *request.password}});
}

PreparedRequest wireRequest(messaging::updatePassword, const UpdatePasswordRequest& request) {
    return sending(nlohmann::json{{"password", textOrNull(request.password)}}, authorization(request.accessToken));
}

PreparedRequest wireRequest(messaging::forgotUserName, const ForgotUsernameRequest& request) {
    return sending(nlohmann::json{{"phone_number", request.phoneNumber}});
}

PreparedRequest wireRequest(messaging::retrieveUserName, const RetrieveUserNameRequest& request) {
    return sending(nlohmann::json{{"phone_number", request.phoneNumber}, {"code", request.otpCode}});
}

PreparedRequest wireRequest(messaging::forgotPassword, const ForgotPasswordRequest& request) {
    return sending(nlohmann::json{{"username", request.userName}});
}

// Unlike `updatePassword`, this sends no Authorization header; the one-time code travels in the
// body.
PreparedRequest wireRequest(messaging::resetPassword, const ResetPasswordRequest& request) {
    return sending(
        nlohmann::json{{"username", request.userName}, {"code", request.otpCode}, {"password", request.password}});
}

// The refresh token is read from the keychain at the moment of sending, not passed in by the
// caller. With none stored, the operation fails as `expiredToken` without reaching the network, so
// callers can tell this from a fatal error.
PreparedRequest wireRequest(messaging::renewAccessToken, const NoRequest&) {
    auto refreshToken = UserKeychainStorageWorker::getRefreshToken();
    if (!refreshToken) {
        return MessagingImplBase::createNSError("QK_Messaging_No_Refresh", "Missing Refresh Token",
                                                MessagingError::expiredToken, std::nullopt);
    }
    return sending(nlohmann::json{{"refresh_token", *refreshToken}});
}

// Both keys are written every time, so a name that is not set goes out as null.
PreparedRequest wireRequest(messaging::updateUserMetadata, const UpdateUserMetadataRequest& request) {
    return sending(
        nlohmann::json{{"firstname", textOrNull(request.firstName)}, {"lastname", textOrNull(request.lastName)}},
        authorization(request.accessToken));
}

PreparedRequest wireRequest(messaging::changePhoneNumber, const ChangePhoneNumberRequest& request) {
    return sending(nlohmann::json{{"phone_number", request.phoneNumber}});
}

// The user name goes into the query and the request has no body, while `deleteUserByPhoneNumber`
// puts its value in the body.
PreparedRequest wireRequest(messaging::deleteUser, const DeleteUserRequest& request) {
    WireRequest wire;
    wire.params = MessagingRest::Params{{"username", request.userName}};
    return wire;
}

PreparedRequest wireRequest(messaging::deleteUserByPhoneNumber, const DeleteUserByPhoneNumberRequest& request) {
    return sending(nlohmann::json{{"phone_number", request.phoneNumber}});
}

// `readReply` takes `JSONText`, so the parsed reply is wrapped again. A missing reply stays
// missing and does not become JSON null.
std::optional<JSONText> asText(const std::optional<nlohmann::json>& reply) {
    if (!reply) return std::nullopt;
    return JSONText(*reply);
}

// Hands a status-200 reply, read into the operation's record, to the success callback; false when the record
// cannot be read from it.
template <typename Operation>
bool answerStatus200(Operation, const typename Operation::Request&, const std::optional<nlohmann::json>& reply,
                     const MessagingSuccessCompletion<Operation>& success) {
    using Reply = typename Operation::Reply;
    // An operation with no reply record accepts whatever body came with the 200, including none.
    if constexpr (std::is_void_v<Reply>) {
        MessagingImplBase::callSuccessCompletionOnMainThread(success);
        return true;
    } else {
        // The type tag selects the `readReply` overload for this record; index 0 of the outcome
        // holds the record when reading worked.
        auto outcome = readReply(std::type_identity<Reply>{}, asText(reply));
        auto* value = std::get_if<0>(&outcome);
        // Nothing has been answered yet at this point, so `sendDirectCall` can report the fatal
        // error.
        if (!value) return false;
        MessagingImplBase::callSuccessCompletionOnMainThread<Reply>(std::move(*value), success);
        return true;
    }
}

// Gives no value for a missing reply, a reply that is not an object, or a token that is not a
// text. A token in hand therefore proves that the reply is an object, which lets login read
// further members from `*reply`.
std::optional<std::string> accessTokenOf(const std::optional<nlohmann::json>& reply) {
    return reply && reply->is_object() ? textMember(*reply, "access_token") : std::nullopt;
}

bool answerStatus200(messaging::login, const LoginRequest& request, const std::optional<nlohmann::json>& reply,
                     const MessagingSuccessCompletion<messaging::login>& success) {
    // Without an access token nothing is stored, so the keychain keeps what it had.
    auto accessToken = accessTokenOf(reply);
    if (!accessToken) return false;
    UserKeychainStorageWorker::storeAccessToken(*accessToken);
    // A refresh-token grant leaves the stored refresh token as it was: only a password login brings one to keep.
    auto refreshToken = textMember(*reply, "refresh_token");
    // The refresh token is stored together with the user name, so both must be there. Login still
    // succeeds when the reply brings no refresh token.
    if (refreshToken && request.username)
        UserKeychainStorageWorker::storeRefreshToken(*refreshToken, *request.username);
    MessagingImplBase::callSuccessCompletionOnMainThread(success);
    return true;
}

// Only "access_token" is read from the reply. The stored refresh token stays as it was and serves
// the next renewal too.
bool answerStatus200(messaging::renewAccessToken, const NoRequest&, const std::optional<nlohmann::json>& reply,
                     const MessagingSuccessCompletion<messaging::renewAccessToken>& success) {
    auto accessToken = accessTokenOf(reply);
    if (!accessToken) return false;
    UserKeychainStorageWorker::storeAccessToken(*accessToken);
    MessagingImplBase::callSuccessCompletionOnMainThread(success);
    return true;
}

// Reads the whole record and not just the token, because the caller receives the record as its
// result.
bool answerStatus200(messaging::confirmOldPassword, const ConfirmOldPasswordRequest&,
                     const std::optional<nlohmann::json>& reply,
                     const MessagingSuccessCompletion<messaging::confirmOldPassword>& success) {
    auto outcome = readReply(std::type_identity<ConfirmOldPasswordResponse>{}, asText(reply));
    auto* confirmed = std::get_if<0>(&outcome);
    if (!confirmed) return false;
    // This must come before the success call, which moves the record away.
    UserKeychainStorageWorker::storeAccessToken(*confirmed->accessToken);
    MessagingImplBase::callSuccessCompletionOnMainThread<ConfirmOldPasswordResponse>(std::move(*confirmed), success);
    return true;
}

// The profile is the "userinfo" object of the first entry of the reply's "description" list.
bool answerStatus200(messaging::userInfoGet, const NoRequest&, const std::optional<nlohmann::json>& reply,
                     const MessagingSuccessCompletion<messaging::userInfoGet>& success) {
    // Points into `reply`, which outlives this call, so nothing is copied until a profile has been
    // found. Null means no usable profile.
    const nlohmann::json* profile = nullptr;
    if (reply && reply->is_object()) {
        auto description = reply->find("description");
        // The empty check must precede `front()`, which is undefined on an empty array. Every
        // entry has to be an object although only the first is used: a list of one good entry and
        // the number 5 is refused as a whole.
        if (description != reply->end() && description->is_array() && !description->empty() &&
            std::all_of(description->begin(), description->end(),
                        [](const nlohmann::json& element) { return element.is_object(); })) {
            auto userinfo = description->front().find("userinfo");
            if (userinfo != description->front().end() && userinfo->is_object()) profile = &*userinfo;
        }
    }
    if (!profile) return false;
    // The explicit template argument selects the general `answerStatus200`, which reads the
    // record. A plain call would prefer this overload again and never end.
    return answerStatus200<messaging::userInfoGet>({}, {}, std::optional<nlohmann::json>(*profile), success);
}

// Any other status: the error table, except where an operation takes a refusal as its answer.
template <typename Operation>
bool answerOtherStatus(Operation, int, const std::optional<nlohmann::json>&,
                       const MessagingSuccessCompletion<Operation>&) {
    // Used by operations without an overload below, so their refusals go to the error table.
    return false;
}

// A 400 is the service's refusal with its own text, handed on as a result.
bool answerOtherStatus(messaging::updateUserPost, int status, const std::optional<nlohmann::json>& reply,
                       const MessagingSuccessCompletion<messaging::updateUserPost>& success) {
    // Only 400 is taken as an answer; other statuses still end as errors.
    if (status != 400) return false;
    UpdateUserResponseModel result;
    // The text is taken only when every member is a text. `{"error": "x", "count": 1}` still
    // reaches the success callback, but without the service's text.
    if (isObjectOfTexts(reply)) result.error = textMember(*reply, "error");
    MessagingImplBase::callSuccessCompletionOnMainThread<UpdateUserResponseModel>(std::move(result), success);
    return true;
}

// "No account uses this number" is an answer the screens show, not a failure.
bool answerOtherStatus(messaging::forgotUserName, int, const std::optional<nlohmann::json>& reply,
                       const MessagingSuccessCompletion<messaging::forgotUserName>& success) {
    // The status is not looked at; the shape of the reply decides. A reply without both members
    // goes to the error table.
    if (!hasMembers(reply, {"code", "description"})) return false;
    auto lines = textListMember(*reply, "description");
    if (!lines) return false;
    auto noAccount = localizedString("QK_No_Account_Error");
    // A line must equal the app's localized text exactly. With two lines of which the second
    // matches, the second is handed on; with no match the reply is treated as an ordinary error.
    auto match = std::find(lines->begin(), lines->end(), noAccount);
    if (match == lines->end()) return false;
    MessagingImplBase::callSuccessCompletionOnMainThread<std::optional<ForgotUsernameResponse>>(
        ForgotUsernameResponse{textMember(*reply, "code"), *match}, success);
    return true;
}

}  // namespace

// Builds the wire form, then either refuses the request or packs it into a `DirectCall`.
// `Operation{}` is an empty tag that selects the `wireRequest`, `answerStatus200` and
// `answerOtherStatus` overloads at compile time. These overloads must be declared above this
// template to be found.
template <typename Operation>
void MessagingApigee::sendDirect(MessagingCall<Operation> call) {
    static_assert(Operation::service != MessagingService::data, "data-service operations take the pipeline");
    auto transactions = CrashReporterTransactions::shared();
    std::optional<std::string> transaction;
    // Decided at compile time: an operation whose table line has no transaction name is not timed.
    if constexpr (Operation::transactionName != nullptr) {
        if (transactions) transaction = transactions->beginTransaction(Operation::transactionName);
    }
    auto prepared = wireRequest(Operation{}, call.request);
    if (auto* refusal = std::get_if<platform::Error>(&prepared)) {
        // Refused before sending: the transaction is closed here so none stays open.
        if (transaction && transactions) transactions->failTransaction(*transaction, *refusal);
        callErrorCompletionOnMainThread(std::move(*refusal), std::move(call.errorCompletion));
        return;
    }
    // A reference into `prepared`, whose parts are moved into `direct` below; `prepared` is not
    // used after that.
    auto& wire = std::get<WireRequest>(prepared);
    DirectCall direct;
    direct.path = wire.path ? *wire.path : std::string(Operation::endpoint);
    // The update-user operation is the one data-service operation outside the pipeline: no wrapper, no
    // expired-token prompt, no repeat; the service's own address form.
    if constexpr (Operation::service == MessagingService::dataDirect) {
        direct.address = dataServiceAddress(std::string(Operation::endpoint));
    }
    direct.method = Operation::method;
    direct.body = std::move(wire.body);
    direct.headers = std::move(wire.headers);
    direct.params = std::move(wire.params);
    direct.functionName = std::string(Operation::signature);
    // The reply arrives after this function has returned, so the closure keeps its own copies of
    // the request and the callback.
    direct.onStatus200 = [request = call.request,
                          success = call.successCompletion](const std::optional<nlohmann::json>& reply) {
        return answerStatus200(Operation{}, request, reply, success);
    };
    direct.onOtherStatus = [success = call.successCompletion](int status, const std::optional<nlohmann::json>& reply) {
        return answerOtherStatus(Operation{}, status, reply, success);
    };
    if constexpr (std::is_same_v<Operation, messaging::login>) {
        direct.beforeReply = [] { platform::consoleLine("🤴🏻successCompletion"); };
    }
    sendDirectCall(std::move(direct), std::move(call.errorCompletion), std::move(transaction));
}

// The direct road's calls, made for every operation the table sends outside the pipeline.
#define KESTROVA_DIRECT_CALL_data(NAME)
// The template's body is in this source file, so callers elsewhere can link only to the
// instantiations made here.
#define KESTROVA_DIRECT_CALL_dataDirect(NAME) \
    template void MessagingApigee::sendDirect<messaging::NAME>(MessagingCall<messaging::NAME>);
#define KESTROVA_DIRECT_CALL_identity(NAME) KESTROVA_DIRECT_CALL_dataDirect(NAME)
// Pastes the table's service name onto the macro name. A line with NAME `login` and SERVICE
// `identity` becomes `KESTROVA_DIRECT_CALL_identity(login)` and instantiates
// `sendDirect<messaging::login>`. A `data` line expands to nothing, since `sendDirect` would
// refuse it. A new service name needs its own macro here.
#define KESTROVA_DIRECT_CALL(NAME, TAKES, SERVICE, ...) KESTROVA_DIRECT_CALL_##SERVICE(NAME)
KESTROVA_MESSAGING_OPERATIONS(KESTROVA_DIRECT_CALL)
