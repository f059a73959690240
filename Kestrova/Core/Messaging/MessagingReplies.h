#pragma once
// What a service operation's success callback receives: the reply records, and the one reading of a reply's JSON
// into each of them. Every back-end answers through these readers (the real client with what the services sent,
// the mock with its built-in data, the tests' back-end with what a test scripts), so a worker gets its record and
// never reads JSON itself.
//
// Where the app carries on with a reply it cannot read (a legal-document list, a scan status, a mailbox list), the
// record is optional and an unreadable reply is an empty one; where it cannot (a scan without an id, an identity
// reply without its token), the reader gives the error the error callback receives instead.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/JSONText.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Kestrova/Core/Models/LoginDataModel.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"
#include "Platform/Core/Error.h"

// The request of an operation that takes none.
struct KESTROVA_APP_CORE_API NoRequest {
    bool operator==(const NoRequest&) const = default;
};

// A reply the callers take as the JSON it came as (a status text, the tracks dictionary ...); nothing for an
// empty body.
using ServiceJSON = std::optional<nlohmann::json>;

// The user-accounts reply. The background check needs only the hash, so the accounts may be missing or unreadable
// without making the reply unusable.
struct KESTROVA_APP_CORE_API UserAccountsResponseModel {
    std::optional<std::string> hashCode;
    // The accounts as the records read them; nothing when "brandDetails" is missing or one account fails.
    std::optional<AccountDiscoveryResponseModel> accounts;
    // The same list as it came, for the breach readers; kept as text until one of them asks.
    std::optional<JSONText> brandDetails;
};

// The connected-mailboxes reply; each member is read on its own and left empty when missing or of another kind.
struct KESTROVA_APP_CORE_API EmailAccountsListResponseModel {
    std::optional<int> maxAccountsAllowed;  // a whole number, clamped to int
    std::optional<bool> isPremium;
    std::optional<nlohmann::json> emailAccounts;  // the list, as the account store reads it
    std::optional<std::string> hashCode;
};

// The error a reply gets whose JSON is not the record's: the platform's own text for data in the wrong format.
KESTROVA_APP_CORE_API platform::Error decodingFailureError(const DecodingError& error);

template <typename Reply>
using ReplyOutcome = std::variant<Reply, platform::Error>;

// The readers, one for each reply record, chosen by the record's type. The reply is the JSON as received
// (after the gateway's wrapper is taken off), or nothing for an empty body.
KESTROVA_APP_CORE_API ReplyOutcome<ServiceJSON> readReply(std::type_identity<ServiceJSON>,
                                                          const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<UpdateUserResponseModel> readReply(std::type_identity<UpdateUserResponseModel>,
                                                                      const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<std::optional<AccountDiscoveryProgressResponseModel>> readReply(
    std::type_identity<std::optional<AccountDiscoveryProgressResponseModel>>, const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<std::optional<UserAccountsResponseModel>> readReply(
    std::type_identity<std::optional<UserAccountsResponseModel>>, const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<ScanIdRetrievalResponseModel> readReply(
    std::type_identity<ScanIdRetrievalResponseModel>, const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<std::optional<EmailAccountsListResponseModel>> readReply(
    std::type_identity<std::optional<EmailAccountsListResponseModel>>, const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<std::shared_ptr<LegalPolicesResponseModel>> readReply(
    std::type_identity<std::shared_ptr<LegalPolicesResponseModel>>, const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<std::optional<CheckForUpdateResponseModel>> readReply(
    std::type_identity<std::optional<CheckForUpdateResponseModel>>, const std::optional<JSONText>& reply);
// The profile object of the user-info reply.
KESTROVA_APP_CORE_API ReplyOutcome<std::optional<User>> readReply(std::type_identity<std::optional<User>>,
                                                                  const std::optional<JSONText>& reply);
// The identity replies, read from the keys the identity service uses.
KESTROVA_APP_CORE_API ReplyOutcome<EnrollPhoneResponse> readReply(std::type_identity<EnrollPhoneResponse>,
                                                                  const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<ChangePhoneNumberResponse> readReply(std::type_identity<ChangePhoneNumberResponse>,
                                                                        const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<ConfirmOldPasswordResponse> readReply(std::type_identity<ConfirmOldPasswordResponse>,
                                                                         const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<UpdatePasswordResponse> readReply(std::type_identity<UpdatePasswordResponse>,
                                                                     const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<RetrieveUserNameResponse> readReply(std::type_identity<RetrieveUserNameResponse>,
                                                                       const std::optional<JSONText>& reply);
KESTROVA_APP_CORE_API ReplyOutcome<UpdateUserMetadataResponse> readReply(std::type_identity<UpdateUserMetadataResponse>,
                                                                         const std::optional<JSONText>& reply);
// A code-sent reply of the forgot-user-name operation carries nothing the callers use.
KESTROVA_APP_CORE_API ReplyOutcome<std::optional<ForgotUsernameResponse>> readReply(
    std::type_identity<std::optional<ForgotUsernameResponse>>, const std::optional<JSONText>& reply);

// The callbacks. An operation whose reply record is `void` calls its success callback with nothing.
template <typename Reply>
struct MessagingReplyCompletionOf {
    using type = std::function<void(Reply)>;
};
template <>
struct MessagingReplyCompletionOf<void> {
    using type = std::function<void()>;
};
template <typename Reply>
using MessagingReplyCompletion = typename MessagingReplyCompletionOf<Reply>::type;
using MessagingErrorCompletion = std::function<void(std::optional<platform::Error>)>;

// Reads the reply into its record and calls exactly one of the callbacks with the outcome, at once, on the
// calling thread. A `void` reply ignores the body.
template <typename Reply>
void answerWithReply(const std::optional<JSONText>& reply, const MessagingReplyCompletion<Reply>& successCompletion,
                     const MessagingErrorCompletion& errorCompletion) {
    if constexpr (std::is_void_v<Reply>) {
        if (successCompletion) successCompletion();
    } else {
        auto outcome = readReply(std::type_identity<Reply>{}, reply);
        if (auto* value = std::get_if<0>(&outcome)) {
            if (successCompletion) successCompletion(std::move(*value));
        } else if (errorCompletion) {
            errorCompletion(std::get<1>(std::move(outcome)));
        }
    }
}
