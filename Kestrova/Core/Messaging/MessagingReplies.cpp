/*
 * Turns the JSON of a service reply into the record its operation promised. The tag argument picks
 * the readReply overload at compile time; its body is unused. Most overloads first pass the reply
 * through one of the helpers below, which give a null pointer when the shape is not acceptable,
 * then pull members out of the object. The result is a two-way variant: a record, which may itself
 * be an empty optional or null pointer and still counts as success in answerWithReply, or an
 * error, which goes to the error callback instead.
 */
#include "Kestrova/Core/Messaging/MessagingReplies.h"

#include <algorithm>
#include <climits>

#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/Messaging/ReplyMembers.h"
#include "Platform/Core/Console.h"

namespace {

// The pointer borrows from the JSON held by the reply, so it must not outlive the reply. An empty
// body, a list, a bare text and a JSON null all give a null pointer, so callers need one check for
// all of them.
const nlohmann::json* objectOf(const std::optional<JSONText>& reply) {
    return reply && reply->json().is_object() ? &reply->json() : nullptr;
}

// A JSON object whose members are all texts.
const nlohmann::json* objectOfTexts(const std::optional<JSONText>& reply) {
    const auto* object = objectOf(reply);
    if (!object) return nullptr;
    // One member of another kind refuses the whole object: {"transaction_token": "t", "ttl": 60}
    // gives a null pointer although the token itself is a text. An empty object passes, as there
    // is nothing to refuse, so callers still have to check for the member they need.
    for (const auto& [key, value] : object->items()) {
        if (!value.is_string()) return nullptr;
    }
    return object;
}

using messaging::detail::textListMember;
using messaging::detail::textMember;

// Tests presence, not kind: a key whose value is null or a number counts as there. One absent key
// is enough to refuse the reply.
const nlohmann::json* withMembers(const std::optional<JSONText>& reply, std::initializer_list<const char*> keys) {
    const auto* object = objectOf(reply);
    if (!object) return nullptr;
    for (const char* key : keys) {
        if (!object->contains(key)) return nullptr;
    }
    return object;
}

// Expects a JSON integer; the caller checks that first. Values outside int stick to the nearest
// end: 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648.
int clampedInt(const nlohmann::json& number) {
    // Unsigned values are compared as unsigned. Read as int64 first, a number above the signed
    // range would turn negative and clamp to INT_MIN instead of INT_MAX.
    if (number.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(number.get<std::uint64_t>(), INT_MAX));
    return static_cast<int>(std::clamp<std::int64_t>(number.get<std::int64_t>(), INT_MIN, INT_MAX));
}

// An identity reply without the value the operation exists for: the fatal error, as for any reply the app
// cannot use.
platform::Error unusable() { return MessagingImplBase::createFatalError(); }

}  // namespace

platform::Error decodingFailureError(const DecodingError& error) {
    platform::Error result{"NSCocoaErrorDomain", 4864,
                           "The data couldn't be read because it isn't in the correct format."};
    // The message above is the same for each failure; what the decoder objected to is kept here,
    // under the debug key.
    result.userInfo["NSDebugDescription"] = error.description();
    return result;
}

// A body holding JSON null is not the same as no body: the first gives an optional that holds a
// null value, the second an empty optional.
ReplyOutcome<ServiceJSON> readReply(std::type_identity<ServiceJSON>, const std::optional<JSONText>& reply) {
    return reply ? ServiceJSON(reply->json()) : std::nullopt;
}

ReplyOutcome<UpdateUserResponseModel> readReply(std::type_identity<UpdateUserResponseModel>,
                                                const std::optional<JSONText>&) {
    // A saved update carries nothing: the record says only that it went through.
    return UpdateUserResponseModel{};
}

ReplyOutcome<std::optional<AccountDiscoveryProgressResponseModel>> readReply(
    std::type_identity<std::optional<AccountDiscoveryProgressResponseModel>>, const std::optional<JSONText>& reply) {
    // A reply that is not an object gives an empty optional, while an object that fails to decode
    // gives a default record. Callers can tell the two apart, so the two returns must not be
    // merged.
    const auto* object = objectOf(reply);
    if (!object) return std::optional<AccountDiscoveryProgressResponseModel>();
    // An object is a status reply even when it does not read: the state stays unknown and polling goes on.
    auto decoded = AccountDiscoveryProgressResponseModel::decode(*object);
    if (decoded) return std::optional(std::move(*decoded));
    platform::consoleLine(decoded.error().description());
    return std::optional(AccountDiscoveryProgressResponseModel{});
}

ReplyOutcome<std::optional<UserAccountsResponseModel>> readReply(
    std::type_identity<std::optional<UserAccountsResponseModel>>, const std::optional<JSONText>& reply) {
    // The hash and the accounts are read independently. {"hashCode": "a1"} still succeeds, with
    // the hash set and, as the list is missing, both other fields empty.
    if (!reply || !reply->isObject()) return std::optional<UserAccountsResponseModel>();
    UserAccountsResponseModel accounts;
    if (auto hash = reply->member("hashCode"); hash && hash->json().is_string()) {
        accounts.hashCode = hash->json().get<std::string>();
    }
    // Read from the text: a reply of thousands of accounts costs less to read than to parse.
    accounts.accounts = AccountDiscoveryResponseModel::decode(*reply).toOptional();
    // The raw list is kept only beside accounts that decoded, so brandDetails is never set while
    // accounts is empty.
    if (accounts.accounts) accounts.brandDetails = reply->member("brandDetails");
    return std::optional(std::move(accounts));
}

ReplyOutcome<ScanIdRetrievalResponseModel> readReply(std::type_identity<ScanIdRetrievalResponseModel>,
                                                     const std::optional<JSONText>& reply) {
    // A success without a body names no scan; the screens still need an answer to stop waiting.
    if (!reply) return MessagingImplBase::createFatalError();
    auto decoded = ScanIdRetrievalResponseModel::decode(reply->json());
    // JSON of the wrong shape is reported with the decoder's detail, unlike the missing body
    // above, which gets the plain fatal error.
    if (!decoded) return decodingFailureError(decoded.error());
    return std::move(*decoded);
}

ReplyOutcome<std::optional<EmailAccountsListResponseModel>> readReply(
    std::type_identity<std::optional<EmailAccountsListResponseModel>>, const std::optional<JSONText>& reply) {
    const auto* object = objectOf(reply);
    if (!object) return std::optional<EmailAccountsListResponseModel>();
    EmailAccountsListResponseModel list;
    // The kind check guards clampedInt. A limit written as 5.0 is a floating-point number in the
    // parsed JSON, so it leaves the field empty rather than being rounded.
    if (auto limit = object->find("maxAccountsAllowed"); limit != object->end() && limit->is_number_integer()) {
        list.maxAccountsAllowed = clampedInt(*limit);
    }
    if (auto premium = object->find("isPremium"); premium != object->end() && premium->is_boolean()) {
        list.isPremium = premium->get<bool>();
    }
    if (auto mailboxes = object->find("emailAccounts"); mailboxes != object->end() && mailboxes->is_array()) {
        // The list is taken as it is; its elements are not checked here.
        list.emailAccounts = *mailboxes;
    }
    list.hashCode = textMember(*object, "hashCode");
    return std::optional(std::move(list));
}

ReplyOutcome<std::shared_ptr<LegalPolicesResponseModel>> readReply(
    std::type_identity<std::shared_ptr<LegalPolicesResponseModel>>, const std::optional<JSONText>& reply) {
    // A null pointer stands for both a reply that is not an object and one that fails to decode;
    // the second also leaves the decoder's text on the console. Neither reaches the error
    // callback, so callers must test the pointer.
    const auto* object = objectOf(reply);
    if (!object) return std::shared_ptr<LegalPolicesResponseModel>();
    auto list = LegalPolicesResponseModel::decode(*object);
    if (list) return std::move(*list);
    platform::consoleLine(list.error().description());
    return std::shared_ptr<LegalPolicesResponseModel>();
}

ReplyOutcome<std::optional<CheckForUpdateResponseModel>> readReply(
    std::type_identity<std::optional<CheckForUpdateResponseModel>>, const std::optional<JSONText>& reply) {
    // No update record comes back as an empty optional, whether the body was missing, not an
    // object or undecodable, and the success callback still runs.
    const auto* object = objectOf(reply);
    if (!object) return std::optional<CheckForUpdateResponseModel>();
    auto decoded = CheckForUpdateResponseModel::decode(*object);
    if (decoded) return std::optional(std::move(*decoded));
    platform::consoleLine(decoded.error().description());
    return std::optional<CheckForUpdateResponseModel>();
}

ReplyOutcome<std::optional<User>> readReply(std::type_identity<std::optional<User>>,
                                            const std::optional<JSONText>& reply) {
    const auto* profile = objectOf(reply);
    if (!profile) return std::optional<User>();
    // Any object yields a user, even one lacking profile members; there is no failure branch after
    // the shape check.
    return std::optional(User::fromDictionary(*profile));
}

ReplyOutcome<EnrollPhoneResponse> readReply(std::type_identity<EnrollPhoneResponse>,
                                            const std::optional<JSONText>& reply) {
    const auto* object = objectOfTexts(reply);
    // No object, no token and an empty token all collapse into the empty text, so the one test
    // below refuses all three.
    auto token = object ? textMember(*object, "transaction_token").value_or("") : "";
    if (token.empty()) return unusable();
    return EnrollPhoneResponse{std::move(token)};
}

ReplyOutcome<ChangePhoneNumberResponse> readReply(std::type_identity<ChangePhoneNumberResponse>,
                                                  const std::optional<JSONText>& reply) {
    // Follows the same rule as the phone enrolment: every member a text and the token not empty,
    // or the fatal error.
    const auto* object = objectOfTexts(reply);
    auto token = object ? textMember(*object, "transaction_token").value_or("") : "";
    if (token.empty()) return unusable();
    return ChangePhoneNumberResponse{std::move(token)};
}

ReplyOutcome<ConfirmOldPasswordResponse> readReply(std::type_identity<ConfirmOldPasswordResponse>,
                                                   const std::optional<JSONText>& reply) {
    const auto* object = objectOfTexts(reply);
    auto token = object ? textMember(*object, "access_token") : std::nullopt;
    // The test is for a missing value, not for an empty text, because the record holds the token
    // as an optional.
    if (!token) return unusable();
    return ConfirmOldPasswordResponse{std::move(token)};
}

ReplyOutcome<UpdatePasswordResponse> readReply(std::type_identity<UpdatePasswordResponse>,
                                               const std::optional<JSONText>& reply) {
    // Both keys must be present, but their kinds do not decide whether the reply is usable.
    // {"code": 7, "description": "ok"} gets past this check, and the fields are then read one by
    // one.
    const auto* object = withMembers(reply, {"code", "description"});
    if (!object) return unusable();
    return UpdatePasswordResponse{textMember(*object, "code"), textMember(*object, "description")};
}

ReplyOutcome<RetrieveUserNameResponse> readReply(std::type_identity<RetrieveUserNameResponse>,
                                                 const std::optional<JSONText>& reply) {
    const auto* object = withMembers(reply, {"code", "description"});
    if (!object) return unusable();
    // Here the description is read as a list of texts, where the password update reads the same
    // key as a single text.
    return RetrieveUserNameResponse{textMember(*object, "code"), textListMember(*object, "description")};
}

ReplyOutcome<UpdateUserMetadataResponse> readReply(std::type_identity<UpdateUserMetadataResponse>,
                                                   const std::optional<JSONText>& reply) {
    UpdateUserMetadataResponse response;
    // Nothing in the body can turn this into an error: without an object the code simply stays
    // empty.
    if (const auto* object = objectOf(reply)) response.code = textMember(*object, "code");
    return response;
}

ReplyOutcome<std::optional<ForgotUsernameResponse>> readReply(std::type_identity<std::optional<ForgotUsernameResponse>>,
                                                              const std::optional<JSONText>&) {
    // An empty optional is still the success alternative, so the success callback runs whatever
    // the body was.
    return std::optional<ForgotUsernameResponse>();
}
