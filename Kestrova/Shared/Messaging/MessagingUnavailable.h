/*
 * Declares a messaging back-end that refuses every operation. It derives from both messaging
 * bases, so one object can be handed out under either type. Operations take any input by constant
 * reference and their completions by value, and all of them end in the private reportUnavailable,
 * which logs the call and delivers the error. The class adds no data members of its own, so one
 * instance can answer any number of calls.
 */
#pragma once
// The back-end of a mode whose back-end this build does not contain: every operation logs its call and
// reports the fatal service error (666) on the main queue, so a caller always gets its one callback and
// never a silent hang. `Messaging::instance()` hands it out for the mock mode until the in-process mock
// back-end replaces it, and for the real mode until the real client does.

#include <memory>

#include "Kestrova/Shared/Messaging/MessagingImplBase.h"
#include "Kestrova/Shared/Messaging/MessagingInstance.h"

// Being final, it cannot be derived from to turn a single operation into a working one; a real
// back-end has to implement the bases itself. If a base gains a pure virtual operation, this class
// must override it too, or it becomes abstract and create() no longer compiles.
class MessagingUnavailable final : public MessagingImplBase, public MessagingInstance {
public:
    // Makes a new object at each call; the result is shared, but not one process-wide instance.
    static std::shared_ptr<MessagingUnavailable> create();
    // Public because std::make_shared, which create() uses, calls it from outside the class.
    MessagingUnavailable() = default;

    // The override keyword on these declarations makes the compiler match each signature against a
    // base, so a change to an operation there shows up here as a build error.
    void updateUserPost(const UpdateUserRequestModel& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void detachEmailAccountPost(const DetachEmailAccountRequestModel& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void scanStatusScanidPost(const AccountDiscoveryRequestModel& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void userAccountsGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void lastLoginPost(const LastLoginDateRequestModel& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    // The name emailBody shows up again in the logged text of this call, so rename both together.
    void ingestEmailScanPost(const ScanIdRetrievalRequestAWSModel& emailBody, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void emailAccountsGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void termsAndConditionsGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void topicsAndBestPracticesGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void tracksGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void favoriteAccountsPost(const FavoriteAccountChangeRequestModel& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void checkUsernameAvailability(const CheckUsernameAvailabilityRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    // The spelling has to match the base's virtual function letter for letter, as override
    // demands.
    void checkEmailAvailabilty(const CheckEmailAvailabilityRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void signUp(const SignUpRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void enrollPhone(const EnrollPhoneRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void verifyOtp(const VerifyOtpRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void login(const LoginRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void confirmOldPassword(const ConfirmOldPasswordRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void updatePassword(const UpdatePasswordRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void forgotUserName(const ForgotUsernameRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void retrieveUserName(const RetrieveUserNameRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void forgotPassword(const ForgotPasswordRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void resetPassword(const ResetPasswordRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void renewAccessToken(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void updateUserMetadata(const UpdateUserMetadataRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void changePhoneNumber(const ChangePhoneNumberRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void deleteUser(const DeleteUserRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void deleteUserByPhoneNumber(const DeleteUserByPhoneNumberRequest& request, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    // The one operation whose input is a list; it is passed by reference and not copied.
    void updateAccountsStatusPost(const std::vector<AccountModelUpdateRequestModel>& body, MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void appVersionGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;
    void userInfoGet(MessagingSuccessCompletion successCompletion, MessagingErrorCompletion errorCompletion) override;

private:
    // Shared ending of every operation. functionName must point to text that ends in a null
    // character, since it is appended to a std::string. errorCompletion is consumed, so a caller
    // must not use its own after moving it in.
    void reportUnavailable(const char* functionName, MessagingErrorCompletion errorCompletion);
};
