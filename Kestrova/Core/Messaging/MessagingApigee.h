#pragma once
// The real back-end: every operation of the service interface against the two
// services, the data service behind the API gateway and the identity service.
// Data operations go through one pipeline (`makeCallEndPointName`) that unwraps
// the gateway's {"statusCode", "body"} wrapper, recognises an expired token
// and repeats the requests that may be repeated 30 seconds after a failure;
// the update-user operation and the identity operations call the HTTP layer
// directly and never repeat. Login, token renewal and the old-password check
// store the access token they receive in the keychain before answering.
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

    static constexpr double retryDelaySeconds = 30;

    // With the HTTP layer for the current environment's services.
    static std::shared_ptr<MessagingApigee> create();

    // The HTTP layer; without one nothing is sent and no callback runs.
    std::shared_ptr<MessagingRest> messagingRest;

    // The banner of 55 number signs around "APIGEE: " and the signature text.
    virtual void functionEnterDebugPrint(const std::string& functionName);
    // A GET of the endpoint.
    virtual void makeCallFunctionName(MessagingSuccessCompletion successCompletion,
                                      MessagingErrorCompletion errorCompletion, const std::string& endPointName,
                                      const std::string& functionName, int retryCount = 0);
    // A POST of the endpoint with the body.
    virtual void makeCallRequestJson(MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion, const std::string& endPointName,
                                     RequestBody requestJson, const std::string& functionName, int retryCount = 0);
    // The pipeline: exactly one callback on the main queue, or the session-expired
    // prompt and none, after at most `retryCount` repeats.
    virtual void makeCallEndPointName(const std::string& endPointName,
                                      const std::optional<MessagingRest::Headers>& headers,
                                      const std::optional<MessagingRest::Params>& params, RequestBody requestJson,
                                      MessagingRestHttpMethod httpMethod, MessagingSuccessCompletion successCompletion,
                                      MessagingErrorCompletion errorCompletion, const std::string& functionName,
                                      int retryCount = 0);

    // The data service's address for an endpoint: the base-URL setting with the
    // name put in place of its one "%@" as plain text (no format is interpreted).
    std::string dataServiceAddress(const std::string& endPointName) const;

    // Data service.
    void updateUserPost(const UpdateUserRequestModel& request, MessagingSuccessCompletion successCompletion,
                        MessagingErrorCompletion errorCompletion) override;
    void detachEmailAccountPost(const DetachEmailAccountRequestModel& body, MessagingSuccessCompletion successCompletion,
                                MessagingErrorCompletion errorCompletion) override;
    void scanStatusScanidPost(const AccountDiscoveryRequestModel& body, MessagingSuccessCompletion successCompletion,
                              MessagingErrorCompletion errorCompletion) override;
    void userAccountsGet(MessagingSuccessCompletion successCompletion,
                         MessagingErrorCompletion errorCompletion) override;
    void lastLoginPost(const LastLoginDateRequestModel& body, MessagingSuccessCompletion successCompletion,
                       MessagingErrorCompletion errorCompletion) override;
    void ingestEmailScanPost(const ScanIdRetrievalRequestAWSModel& emailBody,
                             MessagingSuccessCompletion successCompletion,
                             MessagingErrorCompletion errorCompletion) override;
    void emailAccountsGet(MessagingSuccessCompletion successCompletion,
                          MessagingErrorCompletion errorCompletion) override;
    void termsAndConditionsGet(MessagingSuccessCompletion successCompletion,
                               MessagingErrorCompletion errorCompletion) override;
    void topicsAndBestPracticesGet(MessagingSuccessCompletion successCompletion,
                                   MessagingErrorCompletion errorCompletion) override;
    void tracksGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void favoriteAccountsPost(const FavoriteAccountChangeRequestModel& body,
                              MessagingSuccessCompletion successCompletion,
                              MessagingErrorCompletion errorCompletion) override;
    void updateAccountsStatusPost(const std::vector<AccountModelUpdateRequestModel>& body,
                                  MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) override;
    void appVersionGet(MessagingSuccessCompletion successCompletion,
                       MessagingErrorCompletion errorCompletion) override;

    // Identity service.
    void checkUsernameAvailability(const CheckUsernameAvailabilityRequest& request,
                                   MessagingSuccessCompletion successCompletion,
                                   MessagingErrorCompletion errorCompletion) override;
    void checkEmailAvailabilty(const CheckEmailAvailabilityRequest& request,
                               MessagingSuccessCompletion successCompletion,
                               MessagingErrorCompletion errorCompletion) override;
    void signUp(const SignUpRequest& request, MessagingSuccessCompletion successCompletion,
                MessagingErrorCompletion errorCompletion) override;
    void enrollPhone(const EnrollPhoneRequest& request, MessagingSuccessCompletion successCompletion,
                     MessagingErrorCompletion errorCompletion) override;
    void verifyOtp(const VerifyOtpRequest& request, MessagingSuccessCompletion successCompletion,
                   MessagingErrorCompletion errorCompletion) override;
    void login(const LoginRequest& request, MessagingSuccessCompletion successCompletion,
               MessagingErrorCompletion errorCompletion) override;
    void confirmOldPassword(const ConfirmOldPasswordRequest& request, MessagingSuccessCompletion successCompletion,
                            MessagingErrorCompletion errorCompletion) override;
    void updatePassword(const UpdatePasswordRequest& request, MessagingSuccessCompletion successCompletion,
                        MessagingErrorCompletion errorCompletion) override;
    void forgotUserName(const ForgotUsernameRequest& request, MessagingSuccessCompletion successCompletion,
                        MessagingErrorCompletion errorCompletion) override;
    void retrieveUserName(const RetrieveUserNameRequest& request, MessagingSuccessCompletion successCompletion,
                          MessagingErrorCompletion errorCompletion) override;
    void forgotPassword(const ForgotPasswordRequest& request, MessagingSuccessCompletion successCompletion,
                        MessagingErrorCompletion errorCompletion) override;
    void resetPassword(const ResetPasswordRequest& request, MessagingSuccessCompletion successCompletion,
                       MessagingErrorCompletion errorCompletion) override;
    void renewAccessToken(MessagingSuccessCompletion successCompletion,
                          MessagingErrorCompletion errorCompletion) override;
    void updateUserMetadata(const UpdateUserMetadataRequest& request, MessagingSuccessCompletion successCompletion,
                            MessagingErrorCompletion errorCompletion) override;
    void changePhoneNumber(const ChangePhoneNumberRequest& request, MessagingSuccessCompletion successCompletion,
                           MessagingErrorCompletion errorCompletion) override;
    void deleteUser(const DeleteUserRequest& request, MessagingSuccessCompletion successCompletion,
                    MessagingErrorCompletion errorCompletion) override;
    void deleteUserByPhoneNumber(const DeleteUserByPhoneNumberRequest& request,
                                 MessagingSuccessCompletion successCompletion,
                                 MessagingErrorCompletion errorCompletion) override;
    void userInfoGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;

protected:
    MessagingApigee() = default;

private:
    // One call that goes to the HTTP layer directly (the identity operations and
    // the update-user operation): the body and headers as built, the reply read
    // by `onStatus200`, any other status through the error table, and a
    // transport failure through the default mapping. A transaction name times it.
    struct DirectReading {
        std::optional<MessagingReply> value;
        bool unusable = false;
    };
    static DirectReading unusableReply() { return {std::nullopt, true}; }
    struct DirectCall {
        std::string path;
        // A whole address in place of the identity service's base and path.
        std::optional<std::string> address;
        MessagingRestHttpMethod method = MessagingRestHttpMethod::post;
        std::optional<nlohmann::json> body;
        std::optional<MessagingRest::Headers> headers;
        std::optional<MessagingRest::Params> params;
        std::string functionName;
        std::optional<std::string> transactionName;
        // Reads a status-200 reply: what the success completion receives, or `unusable` for a reply the app
        // cannot use (the error completion then receives the fatal error). Without it, a bare success.
        std::function<DirectReading(const std::optional<nlohmann::json>& reply)> onStatus200;
        // Runs on any other status before the error table; true when it answered.
        std::function<bool(int status, const std::optional<nlohmann::json>& reply, const MessagingSuccessCompletion&)>
            onOtherStatus;
        // Runs first for every reply, whatever its status.
        std::function<void()> beforeReply;
    };
    void sendDirectCall(DirectCall call, MessagingSuccessCompletion successCompletion,
                          MessagingErrorCompletion errorCompletion,
                          std::optional<std::string> transactionIdentifier = std::nullopt);
    void scheduleRepeat(const std::string& endPointName, const std::optional<MessagingRest::Headers>& headers,
                        const std::optional<MessagingRest::Params>& params, RequestBody requestJson,
                        MessagingRestHttpMethod httpMethod, MessagingSuccessCompletion successCompletion,
                        MessagingErrorCompletion errorCompletion, const std::string& functionName, int retryCount);
};
