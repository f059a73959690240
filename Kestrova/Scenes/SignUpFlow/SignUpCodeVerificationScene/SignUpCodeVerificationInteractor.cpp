/*
 * Answers the one-time-code screen by turning each user action into a service request and each
 * reply into a call on the presenter. In the sign-up path the screen first has the code checked,
 * then asks for the login; a successful login starts the session, sends the profile update and
 * fetches the user. The shared sign-up record supplies the name, phone, ZIP code, state, token and
 * password for these steps. The forgotten-user-name and forgotten-password requests take their
 * input from the caller instead. Reply handlers hold a strong reference to the interactor and look
 * at the presenter only when the reply arrives, since it may be unset by then.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationInteractor.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Workers/UpdateUserWorker.h"
#include "Kestrova/Core/Workers/UserInfoWorker.h"
#include "Platform/Core/Console.h"

namespace {
using Method = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

// The no-account answer of the forgot-user-name request, as the service words it.
constexpr const char* noAccountDescription = "no account associated with this phone number";
}  // namespace

// Made lazily, so a worker put in through the setter before the first request is the one used.
std::shared_ptr<SignUpCodeVerificationWorker> SignUpCodeVerificationInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<SignUpCodeVerificationWorker>();
    return worker_;
}

std::shared_ptr<LoginWorker> SignUpCodeVerificationInteractor::loginWorker() {
    if (!loginWorker_) loginWorker_ = LoginWorker::create();
    return loginWorker_;
}

std::shared_ptr<UpdateUserWorker> SignUpCodeVerificationInteractor::updateUserWorker() {
    if (!updateUserWorker_) updateUserWorker_ = std::make_shared<UpdateUserWorker>();
    return updateUserWorker_;
}

// Replaces whatever worker is held; passing null makes the next updateUserWorker() call build a
// fresh one.
void SignUpCodeVerificationInteractor::setUpdateUserWorker(std::shared_ptr<UpdateUserWorker> worker) {
    updateUserWorker_ = std::move(worker);
}

// Only the numeric code is compared. Both sides are cast to the same integer type because the
// error carries a general code while the constants belong to an enum.
bool SignUpCodeVerificationInteractor::isConnectionError(const platform::Error& error) {
    auto code = static_cast<std::int64_t>(error.code);
    return code == static_cast<std::int64_t>(MessagingError::fatal) ||
           code == static_cast<std::int64_t>(MessagingError::noInternetConnectivity) ||
           code == static_cast<std::int64_t>(MessagingError::sslConnectivityError);
}

// Joins the six boxes in order without checking them: "1", "2", "3", "4", "5", "6" gives "123456",
// while an empty third box gives the five-character "12456". Completeness has to be checked by the
// caller or the service.
CodeVerificationModel SignUpCodeVerificationInteractor::setSecurityCodeInModel(
    const std::string& first, const std::string& second, const std::string& third, const std::string& fourth,
    const std::string& fifth, const std::string& sixth) {
    return CodeVerificationModel(first + second + third + fourth + fifth + sixth);
}

void SignUpCodeVerificationInteractor::verifyOtp(const std::string& first, const std::string& second,
                                                 const std::string& third, const std::string& fourth,
                                                 const std::string& fifth, const std::string& sixth) {
    auto model = setSecurityCodeInModel(first, second, third, fourth, fifth, sixth);
    if (previousVC != ViewControllerType::signUp) return;
    auto record = KestrovaManager::registrationWSModel();
    // Each of these optionals is dereferenced in the request below, so all five must be present
    // before it is built.
    if (!record || !record->transactionToken || !record->mobileNumber || !record->zipCode || !record->state ||
        !record->userName) {
        presentMissingSessionValue();
        return;
    }
    auto self = platform::strongSelf(this);
    worker()->verifyOtp(model.confirmationCode.value_or(""), *record->transactionToken,
                        record->getFormattedMobileNumber(*record->mobileNumber), *record->zipCode, *record->state,
                        *record->userName, [self](std::optional<platform::Error> error) {
                            if (!self->presenter) return;
                            if (!error) {
                                // Acceptance of the code does not log the user in here; that
                                // starts with a separate call to loginUserWithoutLoginScreen().
                                self->presenter->presentVerificationSuccess();
                            } else if (isConnectionError(*error)) {
                                // The message comes first and the title second, so a connection
                                // error shows its own text as the title above an empty message.
                                self->presenter->presentAlertError("", error->localizedDescription);
                            } else {
                                // Every error outside the connection group is shown with the
                                // incorrect-code texts, and the service's own description is
                                // dropped.
                                self->presenter->presentAlertError(localizedString("QK_IncorrectVC_Message"),
                                                                   localizedString("QK_IncorrectVC_Title"));
                            }
                        });
}

// Logs in with the name and password typed during sign-up. The first call copies the password from
// the record into pendingPassword_ and clears it in the record. If that login fails, a second call
// finds no password in the record but still has the pending copy, so it can send the login again.
// The user name is read from the record each time, so the record must still exist for a retry.
void SignUpCodeVerificationInteractor::loginUserWithoutLoginScreen() {
    auto record = KestrovaManager::registrationWSModel();
    // Must run before the check below, which tests the pending copy and not the record. A password
    // newly present in the record replaces an older pending one.
    if (record && record->password) pendingPassword_ = record->password;
    if (!record || !record->userName || !pendingPassword_) {
        // The screen waits under its loading overlay for the login's outcome: it must hear one.
        if (presenter) presenter->presentLoginError(localizedString("QK_SystemErrorMessage"));
        return;
    }
    // The scope depends on whether local authentication is switched on in the user defaults at the
    // moment of the login.
    auto scope = LocalAuthManager::shared().isEnabledInUserDefaults() ? LoginRequest::Scope::offline
                                                                      : LoginRequest::Scope::email;
    auto self = platform::strongSelf(this);
    loginWorker()->validateAuth0Login(*record->userName, *pendingPassword_, scope,
                                      [self](std::optional<platform::Error> error) {
                                          if (error) {
                                              if (self->presenter)
                                                  self->presenter->presentLoginError(error->localizedDescription);
                                              return;
                                          }
                                          self->loginSucceeded();
                                      });
    // The sign-up record never keeps the password once the login is on its way.
    record->password = std::string();
    record->password.reset();
}

void SignUpCodeVerificationInteractor::presentMissingSessionValue() {
    // The screen showed its loading overlay for a request that cannot be made or answered as it should; an alert
    // takes the overlay down and gives the controls back.
    if (presenter) presenter->presentAlertError("", localizedString("QK_SystemErrorMessage"));
}

// Runs once the login is accepted. The session is marked as logged in before the two follow-up
// requests are started, and neither request waits for the other's outcome. The success the screen
// hears comes from the profile update; the user info reply reports only failures.
void SignUpCodeVerificationInteractor::loginSucceeded() {
    // The retry copy has served its purpose, so the password is dropped before anything else
    // happens.
    pendingPassword_.reset();
    AppTimer::instatiateTimer();
    KestrovaManager::isLoggedIn() = true;
    AppTimer::setIsTimeoutEnabled(false);
    updateUser();
    getUserInfo();
    if (KestrovaManager::registrationWSModel()) {
        // The transaction token is a credential of the code check: no part of it goes to the analytics tracker.
        SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "New User Account Created",
                                                    {{"eVar41", "Kestrova|NewUser|SignUp"}, {"event62", "event62"}});
    }
}

// Starts from the account manager's update model and overlays the sign-up values. State and ZIP
// code are always overwritten, and become empty when there is no record; the phone number is
// replaced only when the record has one. It can also be called on its own, without logging in
// again.
void SignUpCodeVerificationInteractor::updateUser() {
    auto request = AccountManager::sharedInstance().updateUserModel();
    auto record = KestrovaManager::registrationWSModel();
    request.state = record ? record->state : std::nullopt;
    request.zipCode = record ? record->zipCode : std::nullopt;
    if (record && record->mobileNumber) request.phoneNumber = record->getFormattedMobileNumber(*record->mobileNumber);
    auto self = platform::strongSelf(this);
    updateUserWorker()->postUpdateUser(request, [self](std::optional<platform::Error> error) {
        if (error) {
            platform::consoleLine("Update user failed: " + error->localizedDescription);
            // A failed update does not undo the login: the logged-in flag and the timer stay as
            // loginSucceeded() set them, and the presenter gets a separate failure call.
            if (self->presenter) self->presenter->presentUpdateUserFailure();
            return;
        }
        if (self->presenter) self->presenter->presentLoginSuccess();
    });
}

// Has three outcomes: an error is presented as a login error, a user is stored silently, and a
// reply with neither is presented as a login error with empty text.
void SignUpCodeVerificationInteractor::getUserInfo() {
    auto self = platform::strongSelf(this);
    UserInfoWorker::getUserInfo([self](std::optional<User> user, std::optional<platform::Error> error) {
        if (error) {
            if (self->presenter) self->presenter->presentLoginError(error->localizedDescription);
            return;
        }
        if (user) {
            // Replaces the app-wide user in place; the presenter is not told, because the profile
            // update's reply announces the login.
            KestrovaManager::user() = std::move(*user);
            return;
        }
        if (self->presenter) self->presenter->presentLoginError("");
    });
}

// Asks for a new sign-up code by enrolling the phone again. Only the user name and phone number
// are needed, so the token, ZIP code and state that verifyOtp() requires are not checked.
void SignUpCodeVerificationInteractor::resendCode() {
    auto record = KestrovaManager::registrationWSModel();
    if (!record || !record->userName || !record->mobileNumber) return;
    auto self = platform::strongSelf(this);
    worker()->enrollPhone(*record->userName, record->getFormattedMobileNumber(*record->mobileNumber),
                          [self](std::optional<platform::Error> error) {
                              if (!self->presenter) return;
                              if (error) {
                                  self->presenter->presentAlertError("", error->localizedDescription);
                              } else {
                                  self->presenter->presentNewVerificationCode();
                              }
                          });
}

// The caller supplies the complete request, so the sign-up record plays no part. The reply's JSON
// is ignored: the absence of an error counts as a code sent.
void SignUpCodeVerificationInteractor::requestResendVerificationCode(const ForgotPasswordRequest& model) {
    auto self = platform::strongSelf(this);
    worker()->resendVerificationCode(model, [self](const ServiceJSON&, std::optional<platform::Error> error) {
        if (!self->presenter) return;
        if (error) {
            self->presenter->presentAlertError("", error->localizedDescription);
        } else {
            self->presenter->presentNewVerificationCode();
        }
    });
}

void SignUpCodeVerificationInteractor::retrieveUserName(const std::optional<std::string>& mobileNumber,
                                                        const std::string& first, const std::string& second,
                                                        const std::string& third, const std::string& fourth,
                                                        const std::string& fifth, const std::string& sixth) {
    auto code = first + second + third + fourth + fifth + sixth;
    if (!mobileNumber) return;
    // The number is formatted by the shared helper and not by the sign-up record, which this flow
    // does not read.
    RetrieveUserNameRequest request{Utils::getFormattedMobileNumber(*mobileNumber), code};
    auto self = platform::strongSelf(this);
    worker()->retrieveUserName(request, [self](std::optional<std::string> userName,
                                               std::optional<platform::Error> error) {
        if (!self->presenter) return;
        if (error) {
            // The wrong-code case is recognised by its text, not by an error code. The description
            // must equal this localized string exactly, so editing that string changes which alert
            // appears.
            if (error->localizedDescription == localizedString("QK_Forgot_UserName_Wrong_Otp_Code_Description")) {
                self->presenter->presentAlertError(localizedString("QK_Forgot_UserName_Wrong_Otp_Code_Message"),
                                                   localizedString("QK_Forgot_UserName_Wrong_Otp_Code_Message_Title"));
            } else {
                self->presenter->presentAlertError("", error->localizedDescription);
            }
            return;
        }
        if (userName) {
            self->presenter->presentRetrieveUserNameSuccess(*userName);
        } else {
            // A reply without a user name would leave the screen under its overlay.
            self->presentMissingSessionValue();
        }
    });
}

void SignUpCodeVerificationInteractor::resendCodeForForgotUserName(const std::string& phoneNumber) {
    auto self = platform::strongSelf(this);
    worker()->forgotUserName(
        Utils::getFormattedMobileNumber(phoneNumber),
        [self](const std::optional<std::string>& description, std::optional<platform::Error> error) {
            // One check covers every branch below, each of which calls the presenter.
            if (!self->presenter) return;
            if (error) {
                // A connection error goes up with an empty message; other errors get the fixed
                // message text. In both cases the error's description is the title.
                self->presenter->presentAlertError(
                    isConnectionError(*error) ? std::string() : localizedString("QK_Messaging_AGEP4092_Description"),
                    error->localizedDescription);
            } else if (description == std::string(noAccountDescription)) {
                // An unknown number arrives as a reply without an error, told apart only by its
                // description. The match is exact, including case; a missing or different
                // description counts as a new code sent.
                self->presenter->presentAlertError("Make sure you entered the correct phone number",
                                                   "Account Not Found");
            } else {
                self->presenter->presentNewVerificationCode();
            }
        });
}
