// The mock back-end's identity operations. None sends or stores anything: each compares the session user's
// record (while signing up, the sign-up record; without a user, a few request fields) with the trigger values
// and answers a canned error or reply on the main queue. A case for which no answer is defined gets the fatal
// error, so no caller waits for a callback that never comes.

#include <utility>

#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"

namespace {

const std::optional<User>& currentUser() { return KestrovaManager::user(); }

bool emailIs(const std::string& trigger) { return currentUser() && currentUser()->email() == trigger; }

platform::Error createAvailabilityError(const std::string& key, const std::string& text) {
    return MessagingImplBase::createNSError(key, text, MessagingError::notAvailable, std::nullopt);
}

// An error without a message of its own: the platform's generic text, made from domain and code.
platform::Error plainError(const std::string& domain, int code) {
    return platform::Error{domain, code,
                           "The operation couldn\u2019t be completed. (" + domain + " error " + std::to_string(code) + ".)"};
}

platform::Error resetError(int code) { return plainError(MESSAGING_ERROR_DOMAIN, code); }

}  // namespace

void MessagingMock::checkUsernameAvailability(const CheckUsernameAvailabilityRequest&,
                                              MessagingSuccessCompletion successCompletion,
                                              MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("checkUsernameAvailability(request:successCompletion:errorCompletion:)");
    if (!currentUser() || emailIs(checkUserNameFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(checkUserWithError)) {
        callErrorCompletionOnMainThread(
            createAvailabilityError("QK_CheckUsernameAvailability_NotAvailable", "User name not available"),
            std::move(errorCompletion));
    } else if (emailIs(alternateUserEmail)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
    }
}

void MessagingMock::checkEmailAvailabilty(const CheckEmailAvailabilityRequest&,
                                          MessagingSuccessCompletion successCompletion,
                                          MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("checkEmailAvailabilty(request:successCompletion:errorCompletion:)");
    if (!currentUser() || emailIs(checkEmailFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(checkEmailWithError)) {
        callErrorCompletionOnMainThread(
            createAvailabilityError("QK_CheckEmailAvailabilty_NotAvailable", "Email not available"),
            std::move(errorCompletion));
    } else if (emailIs(alternateUserEmail)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else if (currentUser()->username == noInternetFailUserName) {
        callErrorCompletionOnMainThread(createNoConnectivityError(), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
    }
}

void MessagingMock::signUp(const SignUpRequest&, MessagingSuccessCompletion successCompletion,
                           MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("signUp(request:successCompletion:errorCompletion:)");
    if (!currentUser() || emailIs(signUpFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(signUpWithError)) {
        callErrorCompletionOnMainThread(
            plainError("Password invalid", static_cast<int>(rawValue(MessagingError::passwordDoesNotMatchPolicy))),
            std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
    }
}

void MessagingMock::enrollPhone(const EnrollPhoneRequest&, MessagingSuccessCompletion successCompletion,
                                MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("enrollPhone(request:successCompletion:errorCompletion:)");
    if (!currentUser() || emailIs(enrollPhoneFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(enrollPhoneWithError)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(MessagingReply::record(EnrollPhoneResponse{transactionToken}),
                                          std::move(successCompletion));
    }
}

void MessagingMock::verifyOtp(const VerifyOtpRequest&, MessagingSuccessCompletion successCompletion,
                              MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("verifyOtp(request:successCompletion:errorCompletion:)");
    if (!currentUser() || emailIs(verifyOtpFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(verifyOtpWithError)) {
        callErrorCompletionOnMainThread(
            createNSError("QK_VerifyOtp_InvalidOtpCode", "Invalid OTP Code", MessagingError::invalidOtpCode, std::nullopt),
            std::move(errorCompletion));
    } else if (emailIs(alternateUserEmail)) {
        callErrorCompletionOnMainThread(
            createNSError("QK_VerifyOtp_InvalidToken", "Invalid Token", MessagingError::invalidToken, std::nullopt),
            std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
    }
}

void MessagingMock::login(const LoginRequest&, MessagingSuccessCompletion successCompletion,
                          MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("login(request:successCompletion:errorCompletion:)");
    const auto& registration = KestrovaManager::registrationWSModel();
    bool signUpNameFails = registration && registration->userName == loginFailUsername;
    if (signUpNameFails || (currentUser() && currentUser()->username == loginFailUsername)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else if (currentUser() && currentUser()->username == lockedUser) {
        callErrorCompletionOnMainThread(createTooManyAttemptsError(), std::move(errorCompletion));
    } else {
        // A session as the real login leaves one: the calls that carry the user's token (a name change) find it.
        UserKeychainStorageWorker::storeAccessToken(accessToken);
        callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
    }
}

void MessagingMock::confirmOldPassword(const ConfirmOldPasswordRequest&, MessagingSuccessCompletion successCompletion,
                                       MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("confirmOldPassword(request:successCompletion:errorCompletion:)");
    ConfirmOldPasswordResponse response;
    if (currentUser() && currentUser()->password == confirmOldPasswordFailWithError) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    if (currentUser() && currentUser()->password != confirmOldPasswordFail) response.accessToken = accessToken;
    callSuccessCompletionOnMainThread(MessagingReply::record(std::move(response)), std::move(successCompletion));
}

void MessagingMock::updatePassword(const UpdatePasswordRequest&, MessagingSuccessCompletion successCompletion,
                                   MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("updatePassword(request:successCompletion:errorCompletion:)");
    if (!currentUser()) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (currentUser()->password == updatePasswordFail) {
        callErrorCompletionOnMainThread(
            createNSError("", "password does not match policy", MessagingError::policyViolation, std::nullopt),
            std::move(errorCompletion));
    } else if (currentUser()->password == updatePasswordFailWithError) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
    } else {
        UpdatePasswordResponse response;
        response.code = "AGCP2001";
        callSuccessCompletionOnMainThread(MessagingReply::record(std::move(response)), std::move(successCompletion));
    }
}

void MessagingMock::forgotUserName(const ForgotUsernameRequest& request, MessagingSuccessCompletion successCompletion,
                                   MessagingErrorCompletion errorCompletion) {
    if (!currentUser()) {
        if (request.phoneNumber == forgotUserNameSuccessNumber) {
            callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
        } else {
            callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
        }
    } else if (emailIs(forgotUserNameFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(forgotUserNameWithError)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else if (currentUser()->phoneNumber == forgotUserNameErrorNumber) {
        callSuccessCompletionOnMainThread(
            MessagingReply::record(ForgotUsernameResponse{"AGU4002", "no account associated with this phone number"}),
            std::move(successCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
    }
}

void MessagingMock::retrieveUserName(const RetrieveUserNameRequest& request,
                                     MessagingSuccessCompletion successCompletion,
                                     MessagingErrorCompletion errorCompletion) {
    bool succeeds = currentUser() ? emailIs(retrieveUserNameSuccess) : request.otpCode == retrieveUserNameSuccessCode;
    if (succeeds) {
        callSuccessCompletionOnMainThread(MessagingReply::record(RetrieveUserNameResponse{
                                              "AGU4001", std::vector<std::string>{"Code verified", sampleUserName}}),
                                          std::move(successCompletion));
    } else {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    }
}

void MessagingMock::forgotPassword(const ForgotPasswordRequest& request, MessagingSuccessCompletion successCompletion,
                                   MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("forgotPassword(request:successCompletion:errorCompletion:)");
    // The service's reply names the phone the code went to by its last four digits; the code screen shows them.
    nlohmann::json codeSent = {{"description", {"sms code sent to your mobile: XXXXXXXX5555"}}, {"code", "AGFP2001"}};
    if (!currentUser()) {
        // Any name but the failing one is answered as the success name is: a person who signed up in this run and
        // signed out types their own name here, and the road must go on for them.
        if (request.userName == forgotPasswordFailUserName) {
            callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
        } else {
            callSuccessCompletionOnMainThread(MessagingReply(std::move(codeSent)), std::move(successCompletion));
        }
    } else if (emailIs(forgotPasswordFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(MessagingReply(std::move(codeSent)), std::move(successCompletion));
    }
}

void MessagingMock::resetPassword(const ResetPasswordRequest& request, MessagingSuccessCompletion successCompletion,
                                  MessagingErrorCompletion errorCompletion) {
    if (!currentUser()) {
        // As in forgotPassword: only the failing name fails.
        if (request.userName == forgotPasswordFailUserName) {
            callErrorCompletionOnMainThread(resetError(static_cast<int>(rawValue(MessagingError::fatal))),
                                            std::move(errorCompletion));
        } else {
            callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
        }
    } else if (emailIs(resetPasswordFailFatal)) {
        callErrorCompletionOnMainThread(resetError(static_cast<int>(rawValue(MessagingError::fatal))),
                                        std::move(errorCompletion));
    } else if (emailIs(resetPasswordFailInvalidOTP)) {
        callErrorCompletionOnMainThread(resetError(static_cast<int>(rawValue(MessagingError::invalidOtpCode))),
                                        std::move(errorCompletion));
    } else if (emailIs(resetPasswordFailPolicyViolation)) {
        callErrorCompletionOnMainThread(resetError(static_cast<int>(rawValue(MessagingError::policyViolation))),
                                        std::move(errorCompletion));
    } else if (emailIs(resetPasswordFailUnknown)) {
        callErrorCompletionOnMainThread(resetError(500), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
    }
}

void MessagingMock::updateUserMetadata(const UpdateUserMetadataRequest&, MessagingSuccessCompletion successCompletion,
                                       MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("updateUserMetadata(request:successCompletion:errorCompletion:)");
    if (!currentUser()) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
        return;
    }
    if (emailIs(updateUserMetadataFailWithError)) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    UpdateUserMetadataResponse response;
    if (emailIs(updateUserMetadataFail)) {
        response.description = std::vector<std::string>{"at least one of the names should have a value"};
    } else {
        response.code = "AGUN2003";
        response.description = std::vector<std::string>{"firstname and lastname changed successfully"};
    }
    callSuccessCompletionOnMainThread(MessagingReply::record(std::move(response)), std::move(successCompletion));
}

void MessagingMock::changePhoneNumber(const ChangePhoneNumberRequest&, MessagingSuccessCompletion successCompletion,
                                      MessagingErrorCompletion errorCompletion) {
    functionEnterDebugPrint("changePhoneNumber(request:successCompletion:errorCompletion:)");
    if (!currentUser() || emailIs(changePhoneNumberFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(changePhoneNumberWithError)) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(MessagingReply::record(ChangePhoneNumberResponse{transactionToken}),
                                          std::move(successCompletion));
    }
}

void MessagingMock::deleteUser(const DeleteUserRequest&, MessagingSuccessCompletion successCompletion,
                               MessagingErrorCompletion) {
    callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
}

void MessagingMock::deleteUserByPhoneNumber(const DeleteUserByPhoneNumberRequest&,
                                            MessagingSuccessCompletion successCompletion, MessagingErrorCompletion) {
    callSuccessCompletionOnMainThread(std::nullopt, std::move(successCompletion));
}
