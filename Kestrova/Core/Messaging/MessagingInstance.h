#pragma once
// The service interface that every back-end implements: the real client of the two services and the
// in-process mock. Workers get the current back-end from `Messaging::instance()` and call one operation with
// its request record and two callbacks.
//
// The contract of every operation:
// - its outcome arrives on the main queue, as a rule later; the mock answers inside the call while the app is
//   not active, so callers must be ready for a callback that runs before the call returns;
// - exactly one of the two callbacks runs, except that a data-service call meeting an expired access token
//   runs neither (the session-expired prompt appears instead);
// - the success callback receives the reply (see MessagingReply: the JSON as received, or the reply record
//   the operation names), or nothing;
// - the error callback receives a service error (domain "QK", a `MessagingError` code and the message to
//   show as its localized description), or, for a lost or failed secure connection on a data-service call,
//   the platform's own error with the same code (-1009, -1200).
//
// Request records are passed by const reference; an operation copies what it keeps beyond the call. The
// terms and app-version operations take the same error callback as the others: here one error type serves
// both the service error and the general error kind.

#include <functional>
#include <optional>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingReply.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/AccountModelUpdateRequestModel.h"
#include "Kestrova/Core/Models/FavoriteAccountModels.h"
#include "Kestrova/Core/Models/LoginDataModel.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"
#include "Platform/Core/Error.h"

// The mailbox-detaching request belongs with the mailbox workers; the interface only passes it on.
struct DetachEmailAccountRequestModel;

using MessagingSuccessCompletion = std::function<void(std::optional<MessagingReply>)>;
using MessagingErrorCompletion = std::function<void(std::optional<platform::Error>)>;

class KESTROVA_APP_CORE_API MessagingInstance {
public:
    MessagingInstance() = default;
    MessagingInstance(const MessagingInstance&) = delete;
    MessagingInstance& operator=(const MessagingInstance&) = delete;
    virtual ~MessagingInstance() = default;

    // Data service.
    // Success: an `UpdateUserResponseModel`.
    virtual void updateUserPost(const UpdateUserRequestModel& request, MessagingSuccessCompletion successCompletion,
                                MessagingErrorCompletion errorCompletion) = 0;
    virtual void detachEmailAccountPost(const DetachEmailAccountRequestModel& body,
                                        MessagingSuccessCompletion successCompletion,
                                        MessagingErrorCompletion errorCompletion) = 0;
    virtual void scanStatusScanidPost(const AccountDiscoveryRequestModel& body,
                                      MessagingSuccessCompletion successCompletion,
                                      MessagingErrorCompletion errorCompletion) = 0;
    virtual void userAccountsGet(MessagingSuccessCompletion successCompletion,
                                 MessagingErrorCompletion errorCompletion) = 0;
    virtual void lastLoginPost(const LastLoginDateRequestModel& body, MessagingSuccessCompletion successCompletion,
                               MessagingErrorCompletion errorCompletion) = 0;
    virtual void ingestEmailScanPost(const ScanIdRetrievalRequestAWSModel& emailBody,
                                     MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion) = 0;
    virtual void emailAccountsGet(MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) = 0;
    virtual void termsAndConditionsGet(MessagingSuccessCompletion successCompletion,
                                       MessagingErrorCompletion errorCompletion) = 0;
    virtual void topicsAndBestPracticesGet(MessagingSuccessCompletion successCompletion,
                                           MessagingErrorCompletion errorCompletion) = 0;
    // Success: the JSON dictionary of tracks, or nothing.
    virtual void tracksGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) = 0;
    virtual void favoriteAccountsPost(const FavoriteAccountChangeRequestModel& body,
                                      MessagingSuccessCompletion successCompletion,
                                      MessagingErrorCompletion errorCompletion) = 0;

    // Identity service.
    virtual void checkUsernameAvailability(const CheckUsernameAvailabilityRequest& request,
                                           MessagingSuccessCompletion successCompletion,
                                           MessagingErrorCompletion errorCompletion) = 0;
    virtual void checkEmailAvailabilty(const CheckEmailAvailabilityRequest& request,
                                       MessagingSuccessCompletion successCompletion,
                                       MessagingErrorCompletion errorCompletion) = 0;
    virtual void signUp(const SignUpRequest& request, MessagingSuccessCompletion successCompletion,
                        MessagingErrorCompletion errorCompletion) = 0;
    // Success: an `EnrollPhoneResponse`.
    virtual void enrollPhone(const EnrollPhoneRequest& request, MessagingSuccessCompletion successCompletion,
                             MessagingErrorCompletion errorCompletion) = 0;
    virtual void verifyOtp(const VerifyOtpRequest& request, MessagingSuccessCompletion successCompletion,
                           MessagingErrorCompletion errorCompletion) = 0;
    virtual void login(const LoginRequest& request, MessagingSuccessCompletion successCompletion,
                       MessagingErrorCompletion errorCompletion) = 0;
    // Success: a `ConfirmOldPasswordResponse`.
    virtual void confirmOldPassword(const ConfirmOldPasswordRequest& request,
                                    MessagingSuccessCompletion successCompletion,
                                    MessagingErrorCompletion errorCompletion) = 0;
    // Success: an `UpdatePasswordResponse`.
    virtual void updatePassword(const UpdatePasswordRequest& request, MessagingSuccessCompletion successCompletion,
                                MessagingErrorCompletion errorCompletion) = 0;
    // Success: nothing when a code was sent, a `ForgotUsernameResponse` when no account uses the number.
    virtual void forgotUserName(const ForgotUsernameRequest& request, MessagingSuccessCompletion successCompletion,
                                MessagingErrorCompletion errorCompletion) = 0;
    // Success: a `RetrieveUserNameResponse`.
    virtual void retrieveUserName(const RetrieveUserNameRequest& request,
                                  MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) = 0;
    virtual void forgotPassword(const ForgotPasswordRequest& request, MessagingSuccessCompletion successCompletion,
                                MessagingErrorCompletion errorCompletion) = 0;
    virtual void resetPassword(const ResetPasswordRequest& request, MessagingSuccessCompletion successCompletion,
                               MessagingErrorCompletion errorCompletion) = 0;
    virtual void renewAccessToken(MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) = 0;
    // Success: an `UpdateUserMetadataResponse`.
    virtual void updateUserMetadata(const UpdateUserMetadataRequest& request,
                                    MessagingSuccessCompletion successCompletion,
                                    MessagingErrorCompletion errorCompletion) = 0;
    // Success: a `ChangePhoneNumberResponse`.
    virtual void changePhoneNumber(const ChangePhoneNumberRequest& request,
                                   MessagingSuccessCompletion successCompletion,
                                   MessagingErrorCompletion errorCompletion) = 0;
    virtual void deleteUser(const DeleteUserRequest& request, MessagingSuccessCompletion successCompletion,
                            MessagingErrorCompletion errorCompletion) = 0;
    virtual void deleteUserByPhoneNumber(const DeleteUserByPhoneNumberRequest& request,
                                         MessagingSuccessCompletion successCompletion,
                                         MessagingErrorCompletion errorCompletion) = 0;

    // Data service.
    virtual void updateAccountsStatusPost(const std::vector<AccountModelUpdateRequestModel>& body,
                                          MessagingSuccessCompletion successCompletion,
                                          MessagingErrorCompletion errorCompletion) = 0;
    virtual void appVersionGet(MessagingSuccessCompletion successCompletion,
                               MessagingErrorCompletion errorCompletion) = 0;
    // Identity service.
    virtual void userInfoGet(MessagingSuccessCompletion successCompletion,
                             MessagingErrorCompletion errorCompletion) = 0;
};
