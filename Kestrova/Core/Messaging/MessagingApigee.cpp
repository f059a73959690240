/*
 * Sends typed service calls to the real back-end. Operations of the data service go through one
 * pipeline that builds the address and body, unwraps the gateway's reply, repeats failed attempts
 * after a delay and ends in a completion or the session-expired prompt; the others are passed to
 * sendDirect. Each attempt carries its whole request and both completions in its closures, so a
 * repeat needs no stored state and simply enters the pipeline again with a lower count. Reading
 * the reply into its typed record comes last, outside the retry logic.
 */
#include "Kestrova/Core/Messaging/MessagingApigee.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "Kestrova/Core/Config/BuildConfiguration.h"
#include "Kestrova/Core/Logging.h"
#include "Kestrova/Core/Messaging/ExpiredSessionHandler.h"
#include "Kestrova/Core/Messaging/PayloadRequest.h"
#include "Kestrova/Core/Workers/DetachEmailAccountRequestModel.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"

namespace {

// The signature text that the log lines of a repeated request carry.
constexpr const char* pipelineSignature =
    "makeCall(endPointName:headers:params:requestJson:httpMethod:successCompletion:errorCompletion:functionName:"
    "retryCount:)";

constexpr const char* expiredTokenFaultCode = "steps.jwt.TokenExpired";

// A record's JSON, or no value when it cannot be written as JSON text (a text
// that is not UTF-8), so a bad record is sent without a body instead of failing.
template <typename Record>
MessagingApigee::RequestBody bodyOf(Record record) {
    // The closure owns the record and builds new JSON at each call, so the same body can serve the
    // first attempt and its repeats. The dump is a test only: nlohmann accepts any bytes in a
    // string and throws on invalid UTF-8 when it writes the text.
    return [record = std::move(record)]() -> std::optional<nlohmann::json> {
        nlohmann::json json = record;
        try {
            (void)json.dump();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
        return json;
    };
}

// The app's short version from the bundle's information dictionary.
std::optional<std::string> appVersion() {
    const auto& info = platform::Bundle::main().infoDictionary();
    auto version = info.find("CFBundleShortVersionString");
    // The type is checked first because get<std::string>() throws on a value that is not a string.
    if (version == info.end() || !version->is_string()) return std::nullopt;
    return version->get<std::string>();
}

}  // namespace

std::shared_ptr<MessagingApigee> MessagingApigee::create() {
    struct Made final : MessagingApigee {};
    auto client = std::make_shared<Made>();
    client->messagingRest = MessagingRest::create();
    return client;
}

std::string MessagingApigee::dataServiceAddress(const std::string& endPointName) const {
    // The setting comes from a file, so it is never used as a printf format.
    std::string address = apigeeBaseURL;
    // Only the first placeholder is replaced: "base/%@/v1" with the endpoint "accounts" gives
    // "base/accounts/v1". A setting without a placeholder is used unchanged for every endpoint.
    auto placeholder = address.find("%@");
    if (placeholder != std::string::npos) address.replace(placeholder, 2, endPointName);
    return address;
}

void MessagingApigee::functionEnterDebugPrint(const std::string& functionName) {
    DLogMessageOnly(LOG_BANNER);
    DLogMessageOnly("APIGEE: " + functionName);
    DLogMessageOnly(LOG_BANNER);
}

// The pipeline's short form for a GET without headers, parameters or body.
void MessagingApigee::makeCallFunctionName(JSONCompletion successCompletion, MessagingErrorCompletion errorCompletion,
                                           const std::string& endPointName, const std::string& functionName,
                                           int retryCount) {
    makeCallEndPointName(endPointName, std::nullopt, std::nullopt, nullptr, MessagingRestHttpMethod::get,
                         std::move(successCompletion), std::move(errorCompletion), functionName, retryCount);
}

// The pipeline's short form for a POST with a body. The body arrives as a function, not as JSON,
// because a repeat has to be able to build it again.
void MessagingApigee::makeCallRequestJson(JSONCompletion successCompletion, MessagingErrorCompletion errorCompletion,
                                          const std::string& endPointName, RequestBody requestJson,
                                          const std::string& functionName, int retryCount) {
    makeCallEndPointName(endPointName, std::nullopt, std::nullopt, std::move(requestJson),
                         MessagingRestHttpMethod::post, std::move(successCompletion), std::move(errorCompletion),
                         functionName, retryCount);
}

// Makes one attempt. The count is the number of repeats still allowed, so a call that starts with
// 2 is sent at most three times, with counts 2, 1 and 0, and only the last failure reaches the
// error completion. Bad statuses and transport errors draw on the same count.
void MessagingApigee::makeCallEndPointName(const std::string& endPointName,
                                           const std::optional<MessagingRest::Headers>& headers,
                                           const std::optional<MessagingRest::Params>& params, RequestBody requestJson,
                                           MessagingRestHttpMethod httpMethod, JSONCompletion successCompletion,
                                           MessagingErrorCompletion errorCompletion, const std::string& functionName,
                                           int retryCount) {
    functionEnterDebugPrint(functionName);
    std::optional<nlohmann::json> body = requestJson ? requestJson() : std::nullopt;
    auto address = dataServiceAddress(endPointName);
    if (!messagingRest) return;
    // A missing base address is reported as a set-up error before anything is sent, and is not
    // repeated, since waiting would not change the setting.
    if (apigeeBaseURL.empty()) {
        callErrorCompletionOnMainThread(
            createNotSetUpError(BuildConfiguration::missingServiceSettings("apigeeBaseUrl")),
            std::move(errorCompletion));
        return;
    }

    // The closures hold the client strongly, so it outlives a caller that lets go of it while the
    // request is running.
    auto self = platform::strongSelf(this);
    // The request parts and completions are copied in, not moved, because the failure closure
    // below needs the same ones.
    auto onReply = [self, endPointName, headers, params, requestJson, httpMethod, successCompletion, errorCompletion,
                    functionName, retryCount](int httpStatus, std::optional<JSONText> reply) {
        std::int64_t status = httpStatus;
        std::optional<JSONText> value = std::move(reply);
        // A reply that is not an object, such as an array, has no wrapper and keeps its HTTP
        // status.
        if (value && value->isObject()) {
            // The gateway's wrapper: each member replaces its part on its own. The body stays text: an accounts
            // reply runs to megabytes, and its reader takes its records straight from the text.
            auto wrappedStatus = value->member("statusCode");
            // An HTTP 200 that wraps a statusCode of 401 counts as a 401 from here on. A code
            // written as a string or a fraction is ignored and the HTTP status stands.
            if (wrappedStatus && wrappedStatus->json().is_number_integer()) {
                const auto& code = wrappedStatus->json();
                // The library keeps non-negative numbers as unsigned, so one above INT64_MAX is
                // capped first; converted directly it would turn negative.
                status = code.is_number_unsigned()
                             ? static_cast<std::int64_t>(std::min<std::uint64_t>(code.get<std::uint64_t>(), INT64_MAX))
                             : code.get<std::int64_t>();
            }
            // Done after the status has been read, because this replaces the wrapper that holds
            // both members.
            if (auto wrappedBody = value->member("body")) value = std::move(*wrappedBody);
        }
        // Success is exactly 200; other 2xx codes follow the failure path.
        if (status == 200) {
            callSuccessCompletionOnMainThread<std::optional<JSONText>>(std::move(value), successCompletion);
            return;
        }
        std::optional<nlohmann::json> parsed;
        // Parsed only now that the call has failed, so a large successful reply is spared the cost
        // of a full parse.
        if (value) parsed = value->json();
        // Both the status and the fault code must match; a 401 for another reason is repeated or
        // reported like other failures. An expired token is not repeated, as the same token would
        // be refused again, and the prompt takes the place of the completions.
        if (status == 401 && parseErrorResponse(parsed) == expiredTokenFaultCode) {
            if (auto handler = ExpiredSessionHandler::shared()) {
                handler->hideLoadingOverlay();
                handler->showSessionExpiredPrompt();
            }
            return;
        }
        if (retryCount > 0) {
            self->scheduleRepeat(endPointName, headers, params, requestJson, httpMethod, successCompletion,
                                 errorCompletion, functionName, retryCount);
            return;
        }
        // The clamp keeps a huge code from wrapping in the cast to int: 4294967496 would typically
        // become 200, a success, and is reported as 2147483647 instead.
        handleNon200StatusCode(static_cast<int>(std::clamp<std::int64_t>(status, INT32_MIN, INT32_MAX)), parsed,
                               errorCompletion);
    };
    auto onFailure = [self, endPointName, headers, params, requestJson, httpMethod, successCompletion, errorCompletion,
                      functionName, retryCount](platform::Error error) {
        if (retryCount > 0) {
            self->scheduleRepeat(endPointName, headers, params, requestJson, httpMethod, successCompletion,
                                 errorCompletion, functionName, retryCount);
            return;
        }
        // These two connectivity errors keep their own codes, so the receiver can tell them apart;
        // other transport errors are turned into the fatal error.
        if (error.code == rawValue(MessagingError::noInternetConnectivity) ||
            error.code == rawValue(MessagingError::sslConnectivityError)) {
            callErrorCompletionOnMainThread(std::move(error), errorCompletion);
            return;
        }
        callErrorCompletionOnMainThread(createFatalError(error), errorCompletion);
    };
    messagingRest->send(address, headers, params, body, httpMethod, std::move(onReply), std::move(onFailure),
                        functionName);
}

// Queues the next attempt on the main queue after the retry delay. It takes the count of the
// attempt that failed and lowers it by one when it sends, so callers pass their count unchanged
// and must have checked that it is above zero.
void MessagingApigee::scheduleRepeat(const std::string& endPointName,
                                     const std::optional<MessagingRest::Headers>& headers,
                                     const std::optional<MessagingRest::Params>& params, RequestBody requestJson,
                                     MessagingRestHttpMethod httpMethod, JSONCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion, const std::string& functionName,
                                     int retryCount) {
    DLogMessageOnly(LOG_BANNER);
    DLogMessageAndDate("FAIL WITH RETRY: " + functionName + " -> " + endPointName +
                       ") retryCount: " + std::to_string(retryCount));
    DLogMessageOnly(LOG_BANNER);
    // Read before the delay and compared after it; a different generation means the session
    // changed while the repeat was waiting. A dropped repeat is logged and calls neither
    // completion.
    auto session = UserKeychainStorageWorker::sessionGeneration();
    auto self = platform::strongSelf(this);
    // The references passed in are captured as copies, since they may be gone when the block runs.
    // The block is mutable so that it can move the body and completions on, which is fine because
    // it runs once.
    platform::DispatchQueue::main().asyncAfter(
        retryDelaySeconds, [self, session, endPointName, headers, params, requestJson = std::move(requestJson),
                            httpMethod, successCompletion = std::move(successCompletion),
                            errorCompletion = std::move(errorCompletion), retryCount]() mutable {
            // The session it was made for has ended (sign-out): sending it now
            // would carry whatever token the next session stored.
            if (UserKeychainStorageWorker::sessionGeneration() != session) {
                DLogMessageAndDate("RETRY DROPPED, SESSION ENDED: " + endPointName);
                return;
            }
            // Repeats log the pipeline's signature in place of the operation's own, so the
            // operation is recognised by its endpoint name.
            self->makeCallEndPointName(endPointName, headers, params, std::move(requestJson), httpMethod,
                                       std::move(successCompletion), std::move(errorCompletion), pipelineSignature,
                                       retryCount - 1);
        });
}

namespace {

// The body each pipeline operation sends: its request record, or none.
template <typename Request>
MessagingApigee::RequestBody pipelineBody(const Request& request) {
    return bodyOf(request);
}

// A non-template overload wins over the template above for this exact type. Without it the list
// would be sent as a bare JSON array and not inside the payload record.
MessagingApigee::RequestBody pipelineBody(const std::vector<AccountModelUpdateRequestModel>& body) {
    PayloadRequest payload;
    payload.payload = body;
    return bodyOf(std::move(payload));
}

}  // namespace

// Picks the route for the call's type at compile time. The favourite change is tested first
// because it is sent as another operation; after that the operation's service decides. The call is
// moved out of the variant, so it can be performed once.
void MessagingApigee::perform(AnyMessagingCall call) {
    std::visit(
        [this](auto& each) {
            using Operation = typename std::decay_t<decltype(each)>::Op;
            if constexpr (std::is_same_v<Operation, messaging::favoriteAccountsPost>) {
                sendFavoriteChange(std::move(each));
            } else if constexpr (Operation::service == MessagingService::data) {
                sendThroughPipeline(std::move(each));
            } else {
                sendDirect(std::move(each));
            }
        },
        call);
}

template <typename Operation>
void MessagingApigee::sendThroughPipeline(MessagingCall<Operation> call) {
    using Reply = typename Operation::Reply;
    // Copied because it has two uses: the reply reader hands it to answerWithReply, and the
    // pipeline gets it for calls that fail.
    auto errorCompletion = call.errorCompletion;
    // The pipeline answers on the main queue in a later turn; the reply is read into its record there, once.
    JSONCompletion onReply = [successCompletion = std::move(call.successCompletion),
                              errorCompletion](std::optional<JSONText> reply) {
        answerWithReply<Reply>(reply, successCompletion, errorCompletion);
    };
    const std::string endpoint(Operation::endpoint);
    const std::string signature(Operation::signature);
    // Tested before the general cases because its body is made here and not taken from the
    // request. A version that cannot be read is sent as an empty text.
    if constexpr (std::is_same_v<Operation, messaging::appVersionGet>) {
        nlohmann::json body = {{"deviceType", "ios"}, {"deviceVersion", appVersion().value_or("")}};
        makeCallEndPointName(endpoint, std::nullopt, std::nullopt, bodyOf(std::move(body)), Operation::method,
                             std::move(onReply), std::move(errorCompletion), signature, Operation::retryCount);
    } else if constexpr (std::is_same_v<typename Operation::Request, NoRequest>) {
        // The helper below sends a GET whatever the operation declares, so a mismatch has to stop
        // the build; the assertion for POST does the same for calls with a body.
        static_assert(Operation::method == MessagingRestHttpMethod::get, "a pipeline call without a body is a GET");
        makeCallFunctionName(std::move(onReply), std::move(errorCompletion), endpoint, signature,
                             Operation::retryCount);
    } else {
        static_assert(Operation::method == MessagingRestHttpMethod::post, "a pipeline call with a body is a POST");
        makeCallRequestJson(std::move(onReply), std::move(errorCompletion), endpoint, pipelineBody(call.request),
                            signature, Operation::retryCount);
    }
}

// Sends the change of one favourite as a status update with a list of one account. The endpoint,
// signature and retry count are therefore those of updateAccountsStatusPost, while the completions
// are the caller's own. Only the flag and the account id are set; the record's other fields keep
// their defaults.
void MessagingApigee::sendFavoriteChange(MessagingCall<messaging::favoriteAccountsPost> call) {
    AccountModelUpdateRequestModel change;
    change.favorite = call.request.isFavorite();
    change.subscriberAccountId = call.request.subscriberAccountId;
    sendThroughPipeline(MessagingCall<messaging::updateAccountsStatusPost>{
        {change}, std::move(call.successCompletion), std::move(call.errorCompletion)});
}
