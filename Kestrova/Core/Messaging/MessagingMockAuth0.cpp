// The mock back-end's identity operations. None sends or stores anything: each compares the session user's
// record (while signing up, the sign-up record; without a user, a few request fields) with the trigger values
// and answers a canned error or reply on the main queue. A case for which no answer is defined gets the fatal
// error, so no caller waits for a callback that never comes.

#include <utility>

#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"

namespace {

// The optional is empty when no user is set, so every `->` on it below stands behind a test that
// it holds a value. A new branch that reads a user field has to come after such a test too.
const std::optional<User>& currentUser() { return KestrovaManager::user(); }

// Without a user this is false for every trigger, so a missing user would fall through to the
// success branch of most operations. That is why they test `!currentUser()` separately, before or
// together with the first trigger. The comparison is exact: an address with one capital letter
// does not match a lower-case trigger.
bool emailIs(const std::string& trigger) { return currentUser() && currentUser()->email() == trigger; }

// Both availability checks report a taken name through this helper. The code is `notAvailable` in
// either case, so what tells the two errors apart is the key and the text.
platform::Error createAvailabilityError(const std::string& key, const std::string& text) {
    return MessagingImplBase::createNSError(key, text, MessagingError::notAvailable, std::nullopt);
}

// An error without a message of its own: the platform's generic text, made from domain and code.
platform::Error plainError(const std::string& domain, int code) {
    // The domain appears twice, as the error's own field and inside the text. For instance, domain
    // "Password invalid" with code 7 would read "(Password invalid error 7.)" at the end of the
    // sentence.
    return platform::Error{
        domain, code, "The operation couldn\u2019t be completed. (" + domain + " error " + std::to_string(code) + ".)"};
}

// Takes a plain int rather than a `MessagingError`, because one of the reset cases passes the bare
// number 500. The enum cases convert with `rawValue` and a cast at the call.
platform::Error resetError(int code) { return plainError(MESSAGING_ERROR_DOMAIN, code); }

}  // namespace

// The request is not read: the outcome depends on the session user's e-mail address, not on the
// user name being checked. To see a taken name, the user record must hold the `checkUserWithError`
// address before the call.
void MessagingMock::answer(MessagingCall<messaging::checkUsernameAvailability> call) {
    // These references point into `call`, which this function holds by value. The branches exclude
    // each other, so just one of the two callbacks is moved out and posted; the other is destroyed
    // with `call` on return. A branch that falls through to another one would use a callback
    // already moved from.
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::checkUsernameAvailability::signature);
    // The missing user has to be part of the first condition: `emailIs` is false without one, and
    // the call would otherwise end in the success branch.
    if (!currentUser() || emailIs(checkUserNameFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(checkUserWithError)) {
        callErrorCompletionOnMainThread(
            createAvailabilityError("QK_CheckUsernameAvailability_NotAvailable", "User name not available"),
            std::move(errorCompletion));
    } else if (emailIs(alternateUserEmail)) {
        // The same address selects different errors by operation: the unknown error in the two
        // availability checks, the invalid token error in `verifyOtp`.
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::move(successCompletion));
    }
}

// Works as the user name check does, with its own two triggers and one more failure chosen by user
// name. The address in the request is not compared; the one in the session user's record is.
void MessagingMock::answer(MessagingCall<messaging::checkEmailAvailabilty> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::checkEmailAvailabilty::signature);
    if (!currentUser() || emailIs(checkEmailFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(checkEmailWithError)) {
        callErrorCompletionOnMainThread(
            createAvailabilityError("QK_CheckEmailAvailabilty_NotAvailable", "Email not available"),
            std::move(errorCompletion));
    } else if (emailIs(alternateUserEmail)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else if (currentUser()->username == noInternetFailUserName) {
        // Chosen by the user name, unlike the branches above, and tested after them: a record with
        // both the name "nointernet" and a trigger address gets the error of the address. The `->`
        // in the condition is valid because the first branch has already taken the case without a
        // user.
        callErrorCompletionOnMainThread(createNoConnectivityError(), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::move(successCompletion));
    }
}

// Success carries no data and changes no state here, so whatever the app needs after a sign-up
// must already be in its own records.
void MessagingMock::answer(MessagingCall<messaging::signUp> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::signUp::signature);
    if (!currentUser() || emailIs(signUpFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(signUpWithError)) {
        // The error is recognised by its code, `passwordDoesNotMatchPolicy`. The words "Password
        // invalid" are passed as the domain, so they reach the user only inside the generic
        // sentence.
        callErrorCompletionOnMainThread(
            plainError("Password invalid", static_cast<int>(rawValue(MessagingError::passwordDoesNotMatchPolicy))),
            std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::move(successCompletion));
    }
}

void MessagingMock::answer(MessagingCall<messaging::enrollPhone> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::enrollPhone::signature);
    if (!currentUser() || emailIs(enrollPhoneFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(enrollPhoneWithError)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else {
        // The token is the fixed `transactionToken`, which `changePhoneNumber` also answers with,
        // so a screen that takes over either reply shows the same value.
        callSuccessCompletionOnMainThread<EnrollPhoneResponse>(EnrollPhoneResponse{transactionToken},
                                                               std::move(successCompletion));
    }
}

// The code typed by the user is not checked: any code is accepted unless the record's address is
// one of the three triggers. They lead to three different errors: fatal, invalid code and invalid
// token.
void MessagingMock::answer(MessagingCall<messaging::verifyOtp> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::verifyOtp::signature);
    if (!currentUser() || emailIs(verifyOtpFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(verifyOtpWithError)) {
        callErrorCompletionOnMainThread(createNSError("QK_VerifyOtp_InvalidOtpCode", "Invalid OTP Code",
                                                      MessagingError::invalidOtpCode, std::nullopt),
                                        std::move(errorCompletion));
    } else if (emailIs(alternateUserEmail)) {
        callErrorCompletionOnMainThread(
            createNSError("QK_VerifyOtp_InvalidToken", "Invalid Token", MessagingError::invalidToken, std::nullopt),
            std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::move(successCompletion));
    }
}

// Failures are chosen by user name instead of e-mail address, and the request's credentials are
// not compared. With neither a user nor a registration record the login succeeds, unlike most
// operations here, which treat a missing user as fatal.
void MessagingMock::answer(MessagingCall<messaging::login> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::login::signature);
    // Right after a sign-up the name may stand in the registration record and not yet in a user,
    // so both places are searched for the failing name. The locked name is looked up in the user
    // alone.
    const auto& registration = KestrovaManager::registrationWSModel();
    bool signUpNameFails = registration && registration->userName == loginFailUsername;
    if (signUpNameFails || (currentUser() && currentUser()->username == loginFailUsername)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else if (currentUser() && currentUser()->username == lockedUser) {
        callErrorCompletionOnMainThread(createTooManyAttemptsError(), std::move(errorCompletion));
    } else {
        // A session as the real login leaves one: the calls that carry the user's token (a name change) find it.
        UserKeychainStorageWorker::storeAccessToken(accessToken);
        // Posted after the token has been handed to the keychain worker, so that the callback,
        // which runs later on the main queue, can already make calls that need it. The two failing
        // branches store nothing.
        callSuccessCompletionOnMainThread(std::move(successCompletion));
    }
}

// The triggers are compared with the record's password, although their values look like e-mail
// addresses. To select a failure, the trigger has to be set as the user's password. There are two
// kinds: an error through the error callback, and a success reply whose access token was not
// filled in.
void MessagingMock::answer(MessagingCall<messaging::confirmOldPassword> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::confirmOldPassword::signature);
    ConfirmOldPasswordResponse response;
    if (currentUser() && currentUser()->password == confirmOldPasswordFailWithError) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    // A wrong old password is reported by leaving `accessToken` as constructed while still
    // answering through the success callback. A missing user ends the same way. Callers therefore
    // have to look at the token and not take the callback alone as confirmation.
    if (currentUser() && currentUser()->password != confirmOldPasswordFail) response.accessToken = accessToken;
    callSuccessCompletionOnMainThread<ConfirmOldPasswordResponse>(std::move(response), std::move(successCompletion));
}

// As in `confirmOldPassword`, the record's password is compared with the triggers, not the new
// password in the request. A policy violation arrives through the error callback here.
void MessagingMock::answer(MessagingCall<messaging::updatePassword> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::updatePassword::signature);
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
        callSuccessCompletionOnMainThread<UpdatePasswordResponse>(std::move(response), std::move(successCompletion));
    }
}

void MessagingMock::answer(MessagingCall<messaging::forgotUserName> call) {
    const auto& request = call.request;
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    // With no user the phone number in the request decides, and just `forgotUserNameSuccessNumber`
    // succeeds. "+12222222222" therefore gives the fatal error here, while the same number in a
    // user's record gives the "no account" reply further down.
    if (!currentUser()) {
        if (request.phoneNumber == forgotUserNameSuccessNumber) {
            // An empty reply is the good outcome: a filled record is what the mock uses to report
            // a problem.
            callSuccessCompletionOnMainThread<std::optional<ForgotUsernameResponse>>(std::nullopt,
                                                                                     std::move(successCompletion));
        } else {
            callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
        }
    } else if (emailIs(forgotUserNameFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(forgotUserNameWithError)) {
        callErrorCompletionOnMainThread(createUnknownError(), std::move(errorCompletion));
    } else if (currentUser()->phoneNumber == forgotUserNameErrorNumber) {
        // An unknown phone number is not an error in the transport sense, so it comes through the
        // success callback as a record with code "AGU4002". The number is taken from the user's
        // record, and the e-mail triggers above win over it.
        callSuccessCompletionOnMainThread<std::optional<ForgotUsernameResponse>>(
            ForgotUsernameResponse{"AGU4002", "no account associated with this phone number"},
            std::move(successCompletion));
    } else {
        callSuccessCompletionOnMainThread<std::optional<ForgotUsernameResponse>>(std::nullopt,
                                                                                 std::move(successCompletion));
    }
}

void MessagingMock::answer(MessagingCall<messaging::retrieveUserName> call) {
    const auto& request = call.request;
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    // The two sources do not mix. With a user set, the code in the request is ignored and only the
    // success address passes; without one, only "480917" passes. So a signed-in user with another
    // address fails even with the right code.
    bool succeeds = currentUser() ? emailIs(retrieveUserNameSuccess) : request.otpCode == retrieveUserNameSuccessCode;
    if (succeeds) {
        // The order in the list matters to a caller that picks the name out: the message comes
        // first, the user name second.
        callSuccessCompletionOnMainThread<RetrieveUserNameResponse>(
            RetrieveUserNameResponse{"AGU4001", std::vector<std::string>{"Code verified", sampleUserName}},
            std::move(successCompletion));
    } else {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    }
}

void MessagingMock::answer(MessagingCall<messaging::forgotPassword> call) {
    const auto& request = call.request;
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::forgotPassword::signature);
    // The service's reply names the phone the code went to by its last four digits; the code screen shows them.
    nlohmann::json codeSent = {{"description", {"sms code sent to your mobile: XXXXXXXX5555"}}, {"code", "AGFP2001"}};
    // Just one of the success branches below can run, so moving `codeSent` in both places is
    // correct.
    if (!currentUser()) {
        // Any name but the failing one is answered as the success name is: a person who signed up in this run and
        // signed out types their own name here, and the road must go on for them.
        if (request.userName == forgotPasswordFailUserName) {
            callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
        } else {
            callSuccessCompletionOnMainThread<ServiceJSON>(std::move(codeSent), std::move(successCompletion));
        }
    } else if (emailIs(forgotPasswordFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread<ServiceJSON>(std::move(codeSent), std::move(successCompletion));
    }
}

// Every error is made by `resetError`, whose text differs in the number alone, so callers must
// tell the cases apart by code. The new password and the one-time code in the request are not
// checked.
void MessagingMock::answer(MessagingCall<messaging::resetPassword> call) {
    const auto& request = call.request;
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    if (!currentUser()) {
        // As in forgotPassword: only the failing name fails.
        if (request.userName == forgotPasswordFailUserName) {
            callErrorCompletionOnMainThread(resetError(static_cast<int>(rawValue(MessagingError::fatal))),
                                            std::move(errorCompletion));
        } else {
            callSuccessCompletionOnMainThread(std::move(successCompletion));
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
        // Stands for a code passed as a bare number instead of a `MessagingError` name; the text
        // ends in "error 500.)".
        callErrorCompletionOnMainThread(resetError(500), std::move(errorCompletion));
    } else {
        callSuccessCompletionOnMainThread(std::move(successCompletion));
    }
}

// Has two ways to fail: the error callback, and a success reply with a description but no code
// set.
void MessagingMock::answer(MessagingCall<messaging::updateUserMetadata> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::updateUserMetadata::signature);
    if (!currentUser()) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
        return;
    }
    if (emailIs(updateUserMetadataFailWithError)) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
        return;
    }
    // Both outcomes below go through the success callback, and the code tells them apart:
    // "AGUN2003" is set when the change is accepted and left as constructed when it is refused.
    // The description is filled in either case, so its presence proves nothing.
    UpdateUserMetadataResponse response;
    if (emailIs(updateUserMetadataFail)) {
        response.description = std::vector<std::string>{"at least one of the names should have a value"};
    } else {
        response.code = "AGUN2003";
        response.description = std::vector<std::string>{"firstname and lastname changed successfully"};
    }
    callSuccessCompletionOnMainThread<UpdateUserMetadataResponse>(std::move(response), std::move(successCompletion));
}

void MessagingMock::answer(MessagingCall<messaging::changePhoneNumber> call) {
    auto& successCompletion = call.successCompletion;
    auto& errorCompletion = call.errorCompletion;
    functionEnterDebugPrint(messaging::changePhoneNumber::signature);
    if (!currentUser() || emailIs(changePhoneNumberFail)) {
        callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
    } else if (emailIs(changePhoneNumberWithError)) {
        callErrorCompletionOnMainThread(createError(), std::move(errorCompletion));
    } else {
        // No new number is stored in the user's record; the reply just hands out the token for the
        // step that follows.
        callSuccessCompletionOnMainThread<ChangePhoneNumberResponse>(ChangePhoneNumberResponse{transactionToken},
                                                                     std::move(successCompletion));
    }
}

// Has no failing case, even without a user, and leaves the session user's record and the stored
// token as they are. Clearing them is up to the caller.
void MessagingMock::answer(MessagingCall<messaging::deleteUser> call) {
    auto& successCompletion = call.successCompletion;
    callSuccessCompletionOnMainThread(std::move(successCompletion));
}

// The phone number in the request is ignored, so any number is answered as deleted.
void MessagingMock::answer(MessagingCall<messaging::deleteUserByPhoneNumber> call) {
    auto& successCompletion = call.successCompletion;
    callSuccessCompletionOnMainThread(std::move(successCompletion));
}
