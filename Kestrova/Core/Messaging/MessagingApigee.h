#pragma once
// The real back-end: every operation of the service interface against the two
// services, the data service behind the API gateway and the identity service,
// sent as the operations table describes it (endpoint, method, repeats). Data
// operations go through one pipeline (`makeCallEndPointName`) that unwraps
// the gateway's {"statusCode", "body"} wrapper, recognises an expired token
// and repeats the requests that may be repeated 30 seconds after a failure;
// the update-user operation and the identity operations take one direct road
// to the HTTP layer and never repeat. Either road reads the reply into the
// operation's record before answering. Login, token renewal and the
// old-password check store the access token they receive in the keychain
// before answering.
//
// A repeat belongs to the session it was scheduled in: when the session's
// access token is cleared (the sign-out's session reset) before it is due, it
// is dropped, so one user's request never goes out with another user's token.
//
// Not the mock back-end and not the HTTP layer (MessagingRest).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/Messaging/MessagingInstance.h"
#include "Kestrova/Core/Messaging/MessagingRest.h"

class KESTROVA_APP_CORE_API MessagingApigee : public MessagingImplBase, public MessagingInstance {
public:
    // A request body as the pipeline keeps it: written to JSON afresh for each
    // attempt; no value sends the request without a body.
    using RequestBody = std::function<std::optional<nlohmann::json>()>;
    // What the pipeline hands on: the reply's JSON as received, or nothing for an empty body.
    using JSONCompletion = std::function<void(std::optional<JSONText>)>;

    static constexpr double retryDelaySeconds = 30;

    // With the HTTP layer for the current environment's services.
    static std::shared_ptr<MessagingApigee> create();

    // The HTTP layer; without one nothing is sent and no callback runs.
    std::shared_ptr<MessagingRest> messagingRest;

    // The banner of 55 number signs around "APIGEE: " and the signature text.
    virtual void functionEnterDebugPrint(const std::string& functionName);
    // A GET of the endpoint.
    virtual void makeCallFunctionName(JSONCompletion successCompletion, MessagingErrorCompletion errorCompletion,
                                      const std::string& endPointName, const std::string& functionName,
                                      int retryCount = 0);
    // A POST of the endpoint with the body.
    virtual void makeCallRequestJson(JSONCompletion successCompletion, MessagingErrorCompletion errorCompletion,
                                     const std::string& endPointName, RequestBody requestJson,
                                     const std::string& functionName, int retryCount = 0);
    // The pipeline: exactly one callback on the main queue, or the session-expired
    // prompt and none, after at most `retryCount` repeats.
    virtual void makeCallEndPointName(const std::string& endPointName,
                                      const std::optional<MessagingRest::Headers>& headers,
                                      const std::optional<MessagingRest::Params>& params, RequestBody requestJson,
                                      MessagingRestHttpMethod httpMethod, JSONCompletion successCompletion,
                                      MessagingErrorCompletion errorCompletion, const std::string& functionName,
                                      int retryCount = 0);

    // The data service's address for an endpoint: the base-URL setting with the
    // name put in place of its one "%@" as plain text (no format is interpreted).
    std::string dataServiceAddress(const std::string& endPointName) const;

    void perform(AnyMessagingCall call) override;

protected:
    MessagingApigee() = default;

private:
    // One call that goes to the HTTP layer directly (the identity operations and
    // the update-user operation): the body and headers as built, a status-200
    // reply handed to `onStatus200`, any other status through the error table,
    // and a transport failure through the default mapping. A transaction name times it.
    struct DirectCall {
        std::string path;
        // A whole address in place of the identity service's base and path.
        std::optional<std::string> address;
        MessagingRestHttpMethod method = MessagingRestHttpMethod::post;
        std::optional<nlohmann::json> body;
        std::optional<MessagingRest::Headers> headers;
        std::optional<MessagingRest::Params> params;
        std::string functionName;
        // Answers the success callback from a status-200 reply; false for a reply the app cannot use (the error
        // callback then receives the fatal error).
        std::function<bool(const std::optional<nlohmann::json>& reply)> onStatus200;
        // Runs on any other status before the error table; true when it answered.
        std::function<bool(int status, const std::optional<nlohmann::json>& reply)> onOtherStatus;
        // Runs first for every reply, whatever its status.
        std::function<void()> beforeReply;
    };
    void sendDirectCall(DirectCall call, MessagingErrorCompletion errorCompletion,
                        std::optional<std::string> transactionIdentifier);
    void scheduleRepeat(const std::string& endPointName, const std::optional<MessagingRest::Headers>& headers,
                        const std::optional<MessagingRest::Params>& params, RequestBody requestJson,
                        MessagingRestHttpMethod httpMethod, JSONCompletion successCompletion,
                        MessagingErrorCompletion errorCompletion, const std::string& functionName, int retryCount);

    // The one call path of each road, for any operation of the table.
    template <typename Operation>
    void sendThroughPipeline(MessagingCall<Operation> call);
    template <typename Operation>
    void sendDirect(MessagingCall<Operation> call);
    // The favourite change goes out as the one-account status update it is.
    void sendFavoriteChange(MessagingCall<messaging::favoriteAccountsPost> call);
};
