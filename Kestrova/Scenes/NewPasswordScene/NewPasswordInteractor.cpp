/*
 * Carries out password changes and resets through workers made on first use, and hands each
 * outcome to the presenter. The change road is a chain of replies: confirmOldPassword() stores the
 * token, changePassword() saves and updates the session's copies of the password, and
 * updateTokensWithSilentLogin() logs in with those copies. The reset road is a single call fed by
 * the user name and code that earlier screens left in KestrovaManager. Worker callbacks hold the
 * interactor weakly and do nothing once it or its presenter is gone.
 */
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordInteractor.h"

#include <variant>

#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/ComplexityChecker/NewPasswordChecker.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/PasswordRecoveryValues.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/BindWeak.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

// A recovery value that a sign-out or the end of a recovery has emptied counts as missing.
std::optional<std::string> present(const std::optional<std::string>& value) {
    return value && !value->empty() ? value : std::nullopt;
}

// The action name is the localized text of the refusal and so varies with the language; the tag in
// prop29 stays the same in all of them.
void reportResetRefusal(const std::string& key, const std::string& tag) {
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop29 = tag;
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, localizedString(key, ""), tags);
}
}  // namespace

std::shared_ptr<NewPasswordWorker> NewPasswordInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<NewPasswordWorker>();
    return worker_;
}

std::shared_ptr<ForgotPasswordWorker> NewPasswordInteractor::forgotPasswordWorker() {
    if (!forgotPasswordWorker_) forgotPasswordWorker_ = std::make_shared<ForgotPasswordWorker>();
    return forgotPasswordWorker_;
}

std::shared_ptr<LoginWorker> NewPasswordInteractor::loginWorker() {
    if (!loginWorker_) loginWorker_ = LoginWorker::create();
    return loginWorker_;
}

// create() gives either a checker or something else in its variant. Only a checker is kept, so
// after a failure the member stays null and the next call tries again.
std::shared_ptr<NewPasswordChecker> NewPasswordInteractor::passwordChecker() {
    if (!passwordChecker_) {
        auto made = NewPasswordChecker::create(std::nullopt);
        if (auto* checker = std::get_if<std::shared_ptr<NewPasswordChecker>>(&made)) passwordChecker_ = *checker;
    }
    return passwordChecker_;
}

// The screen mode is ignored: both roads are held to the same rules. Without a checker nothing is
// presented, so callers get no verdict at all, not a negative one.
void NewPasswordInteractor::checkNewPasswordValidity(const std::string& newPassword,
                                                     const std::string& confirmationPassword, PasswordScreenMode) {
    auto checker = passwordChecker();
    if (!checker || !presenter) return;
    auto result = checker->validateAndConfirm(newPassword, confirmationPassword);
    presenter->presentMessages(result.passwordMessages, result.confirmMessages, result.isValid);
}

void NewPasswordInteractor::confirmOldPassword(const std::string& oldPassword, const std::string& saveNewPassword,
                                               const std::string& confirmNewPassword) {
    auto userName = UserKeychainStorageWorker::getLoggedInUsername();
    if (!userName) {
        // Without the signed-in user's name there is nothing to confirm against.
        if (presenter) presenter->presentFatalError();
        return;
    }
    auto weak = platform::weakSelf(this);
    // The two new passwords are captured by value, because the caller's strings may be gone by the
    // time the reply arrives.
    worker()->confirmOldPassword(*userName, oldPassword,
                                 [weak, saveNewPassword, confirmNewPassword](std::optional<std::string> token,
                                                                             std::optional<platform::Error> error) {
                                     auto self = weak.lock();
                                     if (!self || !self->presenter) return;
                                     // The token decides whether the old password was confirmed;
                                     // the error is read only to choose which message to show.
                                     if (!token) {
                                         // An offline device has not been told the password is wrong; say what happened instead.
                                         if (error && error->code == rawValue(MessagingError::noInternetConnectivity)) {
                                             self->presenter->presentConnectionError(*error);
                                         } else {
                                             self->presenter->presentOldPasswordNotConfirmed();
                                         }
                                         return;
                                     }
                                     // Stored before the save starts, since updatePassword() is
                                     // handed only the new password and not the token.
                                     UserKeychainStorageWorker::storeAccessToken(*token);
                                     self->validateAndSaveNewPassword(saveNewPassword, confirmNewPassword,
                                                                      PasswordScreenMode::changePassword);
                                 });
}

// Anything other than changePassword takes the reset road, so a mode added to the enum would land
// there unless it gets a branch of its own.
void NewPasswordInteractor::validateAndSaveNewPassword(const std::string& newPassword, const std::string&,
                                                       PasswordScreenMode screenMode) {
    if (screenMode == PasswordScreenMode::changePassword) {
        changePassword(newPassword);
    } else {
        resetPassword(newPassword);
    }
}

void NewPasswordInteractor::changePassword(const std::string& newPassword) {
    auto weak = platform::weakSelf(this);
    worker()->updatePassword(
        newPassword, [weak, newPassword](const std::optional<std::string>& code, std::optional<platform::Error> error) {
            auto self = weak.lock();
            if (!self || !self->presenter) return;
            // Success is judged by the presence of a code, whatever its value. A reply with
            // neither code nor error falls through to the fatal error.
            if (code) {
                // The session's copies must be updated before the silent login, which reads the
                // password from the session user; in the other order it would send the old one.
                // The registration model and the user may each be null and are then skipped, while
                // currentPassword() is set in either case.
                if (KestrovaManager::registrationWSModel())
                    KestrovaManager::registrationWSModel()->password = newPassword;
                if (KestrovaManager::user()) KestrovaManager::user()->password = newPassword;
                KestrovaManager::currentPassword() = newPassword;
                self->updateTokensWithSilentLogin();
            } else if (error && error->code == rawValue(MessagingError::policyViolation)) {
                self->presenter->presentSaveNewPasswordError();
            } else {
                self->presenter->presentFatalError();
            }
        });
}

void NewPasswordInteractor::resetPassword(const std::string& newPassword) {
    // Both values are copied out of the session and tested before the service is called, so an
    // empty one never reaches the request.
    auto userName = present(KestrovaManager::userNameInForgotPasswordFlow());
    auto code = present(KestrovaManager::otpCode());
    if (!userName || !code) {
        // The recovery road was left or ended: there is nothing to reset with.
        if (presenter) presenter->presentFatalError();
        return;
    }
    auto weak = platform::weakSelf(this);
    worker()->resetPassword(ResetPasswordRequest{*userName, *code, newPassword},
                            [weak, newPassword](std::optional<platform::Error> error) {
                                auto self = weak.lock();
                                if (!self || !self->presenter) return;
                                // Here the absence of an error means success, unlike
                                // changePassword(), which needs a code.
                                if (!error) {
                                    // Kept before the success is presented, so that a login
                                    // started by that presentation already finds it.
                                    KestrovaManager::newPasswordInForgotPasswordFlow() = newPassword;
                                    // No silent login follows on this road; the login is left to
                                    // the screen.
                                    self->presenter->presentSaveNewPasswordSuccess();
                                } else if (error->code == rawValue(MessagingError::policyViolation)) {
                                    // Only the two refusals the user can act on, a reused password
                                    // and a wrong code, are reported with a tag; other failures go
                                    // straight to the fatal error.
                                    reportResetRefusal("QK_ForgotPassword_CannotReuseOldPassword",
                                                       "KESTROVA:U:ForgotPassword-CannotReuseOldPassword");
                                    self->presenter->presentSaveNewPasswordError();
                                } else if (error->code == rawValue(MessagingError::invalidOtpCode)) {
                                    reportResetRefusal("QK_ForgotPassword_InvalidOTPCode",
                                                       "KESTROVA:U:ForgotPassword-IncorrectVerificationCode");
                                    self->presenter->presentInvalidOTPError();
                                } else {
                                    self->presenter->presentFatalError();
                                }
                            });
}

void NewPasswordInteractor::updateTokensWithSilentLogin() {
    if (!KestrovaManager::user()) {
        // The password is changed; with no session user there is no session to renew.
        if (presenter) presenter->presentSaveNewPasswordSuccess();
        return;
    }
    // The setting is read at each login, so the scope follows its current value and not the one in
    // force at the first login.
    auto scope = LocalAuthManager::shared().isEnabledInUserDefaults() ? LoginRequest::Scope::offline
                                                                      : LoginRequest::Scope::email;
    auto weak = platform::weakSelf(this);
    loginWorker()->validateAuth0Login(KestrovaManager::user()->username, KestrovaManager::user()->password, scope,
                                      [weak](std::optional<platform::Error> error) {
                                          auto self = weak.lock();
                                          if (!self || !self->presenter) return;
                                          // When this follows changePassword(), the new password
                                          // is already in force, so a failure here concerns only
                                          // the login. It therefore has its own presentation
                                          // instead of the one for a refused save.
                                          if (error) {
                                              self->presenter->presentSilentLoginError(error->localizedDescription);
                                          } else {
                                              self->presenter->presentSaveNewPasswordSuccess();
                                          }
                                      });
}

// Only the error matters in the reply; its JSON is ignored. Success presents the last screen and
// not a saved password, since nothing has been saved at this point.
void NewPasswordInteractor::validateUserName(const ForgotPasswordRequest& model) {
    auto weak = platform::weakSelf(this);
    forgotPasswordWorker()->checkUsernameAvailability(model,
                                                      [weak](const ServiceJSON&, std::optional<platform::Error> error) {
                                                          auto self = weak.lock();
                                                          if (!self || !self->presenter) return;
                                                          if (error) {
                                                              self->presenter->presentError(*error);
                                                          } else {
                                                              self->presenter->presentLastScreen();
                                                          }
                                                      });
}

// Call this only when the recovery is really over: once the values are emptied, resetPassword()
// stops at its first check with the fatal error.
void NewPasswordInteractor::endPasswordRecovery() { clearPasswordRecoveryValues(); }
