/*
 * Answers every messaging operation with the same failure. Each override drops its request and its
 * success completion, and hands its own name and the error completion to reportUnavailable, which
 * writes three console lines and passes a fatal error on. No state is kept between calls, so
 * neither their order nor their number changes the outcome. An operation added here needs the same
 * single forwarding line, or its caller would wait for an answer that does not come.
 */
#include "Kestrova/Shared/Messaging/MessagingUnavailable.h"

#include <string>
#include <utility>

#include "Kestrova/Shared/Logging.h"

std::shared_ptr<MessagingUnavailable> MessagingUnavailable::create() { return std::make_shared<MessagingUnavailable>(); }

// functionName is copied into the log text before this returns, so a string literal or any other
// text that outlives the call will do. The completion is taken by value and moved on, so it is
// handed along rather than copied.
void MessagingUnavailable::reportUnavailable(const char* functionName, MessagingErrorCompletion errorCompletion) {
    DLogMessageOnly(LOG_BANNER);
    // Starting with a std::string makes the + signs join text; two plain character pointers cannot
    // be added. For tracksGet the line ends in "FAIL:
    // tracksGet(successCompletion:errorCompletion:) -> no back-end for this mode in this build".
    DLogMessageAndDate(std::string("FAIL: ") + functionName + " -> no back-end for this mode in this build");
    DLogMessageOnly(LOG_BANNER);
    // Logging comes first, so the console shows the refused call before anything the completion
    // itself logs.
    callErrorCompletionOnMainThread(createFatalError(), std::move(errorCompletion));
}

// The unnamed parameters are the ones this back-end ignores; leaving out the names also keeps
// unused-parameter warnings away. The logged text lists the argument labels, so it has to be
// edited by hand when the signature changes.
void MessagingUnavailable::updateUserPost(const UpdateUserRequestModel&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("updateUserPost(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// The label here is body, not request; the logged texts follow the parameter names in the header.
void MessagingUnavailable::detachEmailAccountPost(const DetachEmailAccountRequestModel&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("detachEmailAccountPost(body:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// A caller that repeats this call gets the same error each time, since no scan makes progress
// here.
void MessagingUnavailable::scanStatusScanidPost(const AccountDiscoveryRequestModel&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("scanStatusScanidPost(body:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::userAccountsGet(MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("userAccountsGet(successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// The body is dropped, so no login date is recorded by this call.
void MessagingUnavailable::lastLoginPost(const LastLoginDateRequestModel&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("lastLoginPost(body:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// No scan is started and no scan identifier is handed out; the caller has only the error to go on.
void MessagingUnavailable::ingestEmailScanPost(const ScanIdRetrievalRequestAWSModel&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("ingestEmailScanPost(emailBody:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::emailAccountsGet(MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("emailAccountsGet(successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::termsAndConditionsGet(MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("termsAndConditionsGet(successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::topicsAndBestPracticesGet(MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("topicsAndBestPracticesGet(successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::tracksGet(MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("tracksGet(successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::favoriteAccountsPost(const FavoriteAccountChangeRequestModel&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("favoriteAccountsPost(body:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// The error says nothing about the name: as far as this answer goes, it is neither free nor taken.
void MessagingUnavailable::checkUsernameAvailability(const CheckUsernameAvailabilityRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("checkUsernameAvailability(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::checkEmailAvailabilty(const CheckEmailAvailabilityRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("checkEmailAvailabilty(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// No account is created here, and none of the sign-up data reaches the console.
void MessagingUnavailable::signUp(const SignUpRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("signUp(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::enrollPhone(const EnrollPhoneRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("enrollPhone(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::verifyOtp(const VerifyOtpRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("verifyOtp(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// The request is not read, so every login fails alike, whatever the credentials, and they do not
// appear in the log.
void MessagingUnavailable::login(const LoginRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("login(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::confirmOldPassword(const ConfirmOldPasswordRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("confirmOldPassword(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::updatePassword(const UpdatePasswordRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("updatePassword(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::forgotUserName(const ForgotUsernameRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("forgotUserName(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::retrieveUserName(const RetrieveUserNameRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("retrieveUserName(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::forgotPassword(const ForgotPasswordRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("forgotPassword(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::resetPassword(const ResetPasswordRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("resetPassword(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// No token is renewed. There is no request to drop, so only the two completions come in.
void MessagingUnavailable::renewAccessToken(MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("renewAccessToken(successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::updateUserMetadata(const UpdateUserMetadataRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("updateUserMetadata(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::changePhoneNumber(const ChangePhoneNumberRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("changePhoneNumber(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// Nothing is deleted, and the caller learns so through the error rather than by a success that did
// not happen.
void MessagingUnavailable::deleteUser(const DeleteUserRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("deleteUser(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::deleteUserByPhoneNumber(const DeleteUserByPhoneNumberRequest&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("deleteUserByPhoneNumber(request:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// The list is not looked at, so an empty one fails in the same way as a full one.
void MessagingUnavailable::updateAccountsStatusPost(const std::vector<AccountModelUpdateRequestModel>&, MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("updateAccountsStatusPost(body:successCompletion:errorCompletion:)", std::move(errorCompletion));
}

// No version is reported, so a caller has nothing here to compare its own with.
void MessagingUnavailable::appVersionGet(MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("appVersionGet(successCompletion:errorCompletion:)", std::move(errorCompletion));
}

void MessagingUnavailable::userInfoGet(MessagingSuccessCompletion, MessagingErrorCompletion errorCompletion) {
    reportUnavailable("userInfoGet(successCompletion:errorCompletion:)", std::move(errorCompletion));
}
