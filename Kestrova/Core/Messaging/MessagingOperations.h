/*
 * Turns one macro table into compile-time types, so that a change to a table line reaches every
 * place that uses the operation. The table is expanded twice here: first into a descriptor struct
 * per operation, then into a list of those structs from which a variant of all possible calls is
 * built. `MessagingCall` sits between the two and ties a descriptor to its request and callbacks.
 * The order is fixed by this: descriptors must be declared before calls can name them, and the
 * variant comes last. The table macro itself stays defined, since other headers expand it with
 * macros of their own.
 */
#pragma once
// The service operations, each described once: the service it goes to, its HTTP method, its endpoint (the data
// service's endpoint name, or the identity service's path), the request record it takes, the reply record its
// success callback receives, how often the real client repeats it after a failure, the crash-reporter
// transaction it runs in, and the signature text its log lines carry.
//
// The service interface (MessagingInstance), the real client's one call path, the mock's dispatch and the tests'
// recording back-end are built from this list: an operation added here gets its entry in the interface, and every
// back-end that does not answer it fails to compile.

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingReplies.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/Messaging/MessagingRestHttpMethod.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/AccountModelUpdateRequestModel.h"
#include "Kestrova/Core/Models/FavoriteAccountModels.h"
#include "Kestrova/Core/Models/LoginDataModel.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"
#include "Kestrova/Core/Workers/DetachEmailAccountRequestModel.h"

// The road an operation takes in the real client.
enum class MessagingService {
    // Endpoints on this road are bare names such as "LearningCenter", without a leading slash. The
    // operations with a repeat count above 0 (`ingestEmailScanPost`, `topicsAndBestPracticesGet`
    // and `tracksGet`) all take it.
    data,        // the data service, through the gateway pipeline (wrapper, expired token, repeats)
    // Used by `updateUserPost` alone. Moving another operation here takes it out of the pipeline,
    // and with that out of its handling of expired tokens and repeats.
    dataDirect,  // the data service's address, sent without the pipeline
    // Paths on this road begin with a slash, as in "/login", because they are appended to the base
    // address as they stand.
    identity,    // the identity service's base address followed by the path
};

// One line per operation, in the interface's order:
//   operation, request (takes a request record) or none, service, method, endpoint or path, request record,
//   reply record (void: the success callback takes nothing), repeats, transaction name, signature text.
// favoriteAccountsPost is sent as the account-status update it is on the wire.
#define KESTROVA_MESSAGING_OPERATIONS(X)                                                                               \
    X(updateUserPost, request, dataDirect, post, "UpdateUser", UpdateUserRequestModel, UpdateUserResponseModel, 0,     \
      nullptr, "updateUserPost(request:successCompletion:errorCompletion:)")                                           \
    X(detachEmailAccountPost, request, data, post, "DetachEmailAccount", DetachEmailAccountRequestModel, ServiceJSON,  \
      0, nullptr, "detachEmailAccountPost(body:successCompletion:errorCompletion:)")                                   \
    X(scanStatusScanidPost, request, data, post, "ScanStatus", AccountDiscoveryRequestModel,                           \
      std::optional<AccountDiscoveryProgressResponseModel>, 0, nullptr,                                                \
      "scanStatusScanidPost(body:successCompletion:errorCompletion:)")                                                 \
    X(userAccountsGet, none, data, get, "UserAccounts", NoRequest, std::optional<UserAccountsResponseModel>, 0,        \
      nullptr, "userAccountsGet(successCompletion:errorCompletion:)")                                                  \
    X(lastLoginPost, request, data, post, "LastLogin", LastLoginDateRequestModel, ServiceJSON, 0, nullptr,             \
      "lastLoginPost(body:successCompletion:errorCompletion:)")                                                        \
    X(ingestEmailScanPost, request, data, post, "IngestEmailScan", ScanIdRetrievalRequestAWSModel,                     \
      ScanIdRetrievalResponseModel, 2, nullptr, "ingestEmailScanPost(emailBody:successCompletion:errorCompletion:)")   \
    X(emailAccountsGet, none, data, get, "EmailAccounts", NoRequest, std::optional<EmailAccountsListResponseModel>, 0, \
      nullptr, "emailAccountsGet(successCompletion:errorCompletion:)")                                                 \
    X(termsAndConditionsGet, none, data, get, "TermsAndConditions", NoRequest,                                         \
      std::shared_ptr<LegalPolicesResponseModel>, 0, nullptr,                                                          \
      "termsAndConditionsGet(successCompletion:errorCompletion:)")                                                     \
    X(topicsAndBestPracticesGet, none, data, get, "TopicsAndBestPractices", NoRequest, ServiceJSON, 2, nullptr,        \
      "topicsAndBestPracticesGet(successCompletion:errorCompletion:)")                                                 \
    X(tracksGet, none, data, get, "LearningCenter", NoRequest, ServiceJSON, 1, nullptr,                                \
      "tracksGet(successCompletion:errorCompletion:)")                                                                 \
    X(favoriteAccountsPost, request, data, post, "UpdateUserAccounts", FavoriteAccountChangeRequestModel, ServiceJSON, \
      0, nullptr, "favoriteAccountsPost(body:successCompletion:errorCompletion:)")                                     \
    X(checkUsernameAvailability, request, identity, post, "/usernamecheck", CheckUsernameAvailabilityRequest, void, 0, \
      nullptr, "checkUsernameAvailability(request:successCompletion:errorCompletion:)")                                \
    X(checkEmailAvailabilty, request, identity, post, "/emailcheck", CheckEmailAvailabilityRequest, void, 0, nullptr,  \
      "checkEmailAvailabilty(request:successCompletion:errorCompletion:)")                                             \
    X(signUp, request, identity, post, "/signup", SignUpRequest, void, 0, "Sign Up",                                   \
      "signUp(request:successCompletion:errorCompletion:)")                                                            \
    X(enrollPhone, request, identity, post, "/enrollphone", EnrollPhoneRequest, EnrollPhoneResponse, 0, nullptr,       \
      "enrollPhone(request:successCompletion:errorCompletion:)")                                                       \
    X(verifyOtp, request, identity, post, "/verifyotp", VerifyOtpRequest, void, 0, nullptr,                            \
      "verifyOtp(request:successCompletion:errorCompletion:)")                                                         \
    X(login, request, identity, post, "/login", LoginRequest, void, 0, "Log In",                                       \
      "login(request:successCompletion:errorCompletion:)")                                                             \
    X(confirmOldPassword, request, identity, post, "/confirmoldpassword", ConfirmOldPasswordRequest,                   \
      ConfirmOldPasswordResponse, 0, nullptr, "confirmOldPassword(request:successCompletion:errorCompletion:)")        \
    X(updatePassword, request, identity, patch, "/changepassword", UpdatePasswordRequest, UpdatePasswordResponse, 0,   \
      nullptr, "updatePassword(request:successCompletion:errorCompletion:)")                                           \
    X(forgotUserName, request, identity, post, "/forgotusername", ForgotUsernameRequest,                               \
      std::optional<ForgotUsernameResponse>, 0, nullptr, "forgotUserName(request:successCompletion:errorCompletion:)") \
    X(retrieveUserName, request, identity, post, "/retrieveusername", RetrieveUserNameRequest,                         \
      RetrieveUserNameResponse, 0, nullptr, "retrieveUserName(request:successCompletion:errorCompletion:)")            \
    X(forgotPassword, request, identity, post, "/forgotpassword", ForgotPasswordRequest, ServiceJSON, 0,               \
      "Forgot Password", "forgotPassword(request:successCompletion:errorCompletion:)")                                 \
    X(resetPassword, request, identity, patch, "/resetpassword", ResetPasswordRequest, void, 0, "Reset Password",      \
      "resetPassword(request:successCompletion:errorCompletion:)")                                                     \
    X(renewAccessToken, none, identity, post, "/renew", NoRequest, void, 0, nullptr,                                   \
      "renewAccessToken(successCompletion:errorCompletion:)")                                                          \
    X(updateUserMetadata, request, identity, patch, "/updatefnln", UpdateUserMetadataRequest,                          \
      UpdateUserMetadataResponse, 0, nullptr, "updateUserMetadata(request:successCompletion:errorCompletion:)")        \
    X(changePhoneNumber, request, identity, patch, "/updatephone", ChangePhoneNumberRequest,                           \
      ChangePhoneNumberResponse, 0, nullptr, "changePhoneNumber(request:successCompletion:errorCompletion:)")          \
    X(deleteUser, request, identity, get, "/deleteuser", DeleteUserRequest, void, 0, nullptr,                          \
      "deleteUser(request:successCompletion:errorCompletion:)")                                                        \
    X(deleteUserByPhoneNumber, request, identity, post, "/deleteuser-by-phone", DeleteUserByPhoneNumberRequest, void,  \
      0, nullptr, "deleteUserByPhoneNumber(request:successCompletion:errorCompletion:)")                               \
    X(updateAccountsStatusPost, request, data, post, "UpdateUserAccounts",                                             \
      std::vector<AccountModelUpdateRequestModel>, ServiceJSON, 0, nullptr,                                            \
      "updateAccountsStatusPost(body:successCompletion:errorCompletion:)")                                             \
    X(appVersionGet, none, data, post, "MobileConfig", NoRequest, std::optional<CheckForUpdateResponseModel>, 0,       \
      nullptr, "appVersionGet(successCompletion:errorCompletion:)")                                                    \
    X(userInfoGet, none, identity, get, "/userinfo", NoRequest, std::optional<User>, 0, nullptr,                       \
      "userInfoGet(successCompletion:errorCompletion:)")

// One descriptor type per operation, named as the operation: `messaging::userAccountsGet::Reply`.
namespace messaging {
// Arguments are matched by position, so a new column has to be added here, in every table line and
// in each other macro that names the columns. A type with a comma outside parentheses, such as a
// map of two types, would be split into two arguments; give it an alias first. `TAKES` is accepted
// but not used in the struct. `transactionName` is a `const char*` because most lines pass
// `nullptr`, from which a `string_view` must not be built.
#define KESTROVA_MESSAGING_DESCRIBE(NAME, TAKES, SERVICE, METHOD, ENDPOINT, REQUEST, REPLY, RETRIES, TRANSACTION, \
                                    SIGNATURE)                                                                    \
    struct KESTROVA_APP_CORE_API NAME {                                                                           \
        using Request = REQUEST;                                                                                  \
        using Reply = REPLY;                                                                                      \
        static constexpr std::string_view name = #NAME;                                                           \
        static constexpr MessagingService service = MessagingService::SERVICE;                                    \
        static constexpr MessagingRestHttpMethod method = MessagingRestHttpMethod::METHOD;                        \
        static constexpr std::string_view endpoint = ENDPOINT;                                                    \
        static constexpr int retryCount = RETRIES;                                                                \
        static constexpr const char* transactionName = TRANSACTION;                                               \
        static constexpr std::string_view signature = SIGNATURE;                                                  \
    };
// Each table line becomes one struct. The `tracksGet` line, for example, gives
// `messaging::tracksGet` with endpoint "LearningCenter", method `get`, `retryCount` 1 and a null
// transaction name. Use `name` to identify an operation, not `endpoint`: `favoriteAccountsPost`
// and `updateAccountsStatusPost` share "UpdateUserAccounts". Nor does the name tell the HTTP
// method: `appVersionGet` is a post and `deleteUser` a get.
KESTROVA_MESSAGING_OPERATIONS(KESTROVA_MESSAGING_DESCRIBE)
#undef KESTROVA_MESSAGING_DESCRIBE
}  // namespace messaging

// Takes the callback type from the table's reply column, so changing a reply there changes the
// callback in every back-end, and code still written for the old type stops compiling.
template <typename Operation>
using MessagingSuccessCompletion = MessagingReplyCompletion<typename Operation::Reply>;

// One call of an operation: its request and its two callbacks.
template <typename Operation>
struct MessagingCall {
    using Op = Operation;
    // Present for every operation: those that take no request have `NoRequest` here, so code that
    // handles calls generically needs no special case. `Op` above gives such code the way back
    // from a call to its descriptor.
    typename Operation::Request request;
    // The type differs per operation, which is why calls of two operations are different types and
    // can be told apart in the variant. A back-end should move out and run one of the two
    // callbacks once; a caller waiting on a call that gets neither would hang.
    MessagingSuccessCompletion<Operation> successCompletion;
    // Does not depend on the operation, so errors can be delivered by the same helper whatever was
    // called.
    MessagingErrorCompletion errorCompletion;
};

namespace messaging::detail {
// Each listed operation is followed by a comma, including the last one. This empty type fills the
// place after that last comma, and reaching it ends the recursion below.
struct ListEnd {};
// Declared without a body on purpose: the two specialisations cover a list that is closed by
// `ListEnd`, and a list without it runs down to this declaration and fails to compile. The first
// argument is the variant collected so far, the rest are the operations still to be added.
template <typename Collected, typename... Rest>
struct CallVariant;
// The end of the recursion. With `ListEnd` as the last argument both specialisations match, and
// the compiler picks this one as the more specialised; otherwise the end mark would be wrapped in
// a `MessagingCall` like an operation.
template <typename... Collected>
struct CallVariant<std::variant<Collected...>, ListEnd> {
    using type = std::variant<Collected...>;
};
// Moves one operation from the list into the variant and goes on with the rest. From an empty
// variant with `updateUserPost`, `detachEmailAccountPost` and `ListEnd`, the first step holds the
// call of `updateUserPost`, the second adds that of `detachEmailAccountPost`, and the third ends.
// Appending keeps the table's order, so `updateUserPost` has index 0, and reordering the table
// shifts the indexes. The variants on the way, the empty one among them, serve as type lists and
// are not created as objects.
template <typename... Collected, typename Next, typename... Rest>
struct CallVariant<std::variant<Collected...>, Next, Rest...> {
    using type = typename CallVariant<std::variant<Collected..., MessagingCall<Next>>, Rest...>::type;
};
// Keeps the name and drops the other columns through `...`. The trailing comma separates the
// entries when the table is expanded into template arguments, giving `messaging::updateUserPost,
// messaging::detachEmailAccountPost,` and so on up to `ListEnd`. The name is written with
// `messaging::` because the expansion happens after the namespace is closed. The macro has to stay
// defined until that alias, since the table is expanded there and not here.
#define KESTROVA_MESSAGING_LISTED(NAME, ...) messaging::NAME,
}  // namespace messaging::detail

// A call of any operation, as a back-end receives it.
using AnyMessagingCall =
    messaging::detail::CallVariant<std::variant<>, KESTROVA_MESSAGING_OPERATIONS(KESTROVA_MESSAGING_LISTED)
                                                       messaging::detail::ListEnd>::type;
#undef KESTROVA_MESSAGING_LISTED
