/*
 * Passes the results of saving a password, and of the login that follows a reset, to the screen as
 * display calls. Both presenters lock a weak reference first and make the call through the locked
 * pointer, so the screen cannot be destroyed halfway through it. Where an alert has fixed words,
 * some are looked up here by key, while the reuse, invalid code and fatal error cases leave the
 * wording to the screen.
 */
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordPresenter.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

void NewPasswordPresenter::presentSaveNewPasswordSuccess() {
    if (auto screen = viewController.lock()) screen->displayPasswordUpdateSuccess();
}

// A failed save is shown as the alert about reusing an old password, not as a general error. On
// the reset road that alert's button also asks for a new code.
void NewPasswordPresenter::presentSaveNewPasswordError() {
    if (auto screen = viewController.lock()) screen->displayCannotReuseOldPasswordAlert();
}

void NewPasswordPresenter::presentOldPasswordNotConfirmed() {
    if (auto screen = viewController.lock())
        screen->displayAlert(localizedString("QK_New_Password_Incorrect_Password"),
                             localizedString("QK_New_Password_Incorrect_Password_Message"),
                             localizedString("QK_Retry"));
}

// The title is fixed, and the body is the error's own description, so the caller decides what the
// user reads.
void NewPasswordPresenter::presentConnectionError(const platform::Error& error) {
    if (auto screen = viewController.lock())
        screen->displayAlert(localizedString("QK_Request_Unsuccessful"), error.localizedDescription,
                             localizedString("QK_Ok", "Ok"));
}

void NewPasswordPresenter::presentMessages(const std::vector<CustomMessage>& newPasswordMessage,
                                           const std::vector<CustomMessage>& confirmationMessages, bool passwordValid) {
    if (auto screen = viewController.lock())
        screen->displayMessages(newPasswordMessage, confirmationMessages, passwordValid);
}

void NewPasswordPresenter::presentSilentLoginError(const std::string& message) {
    if (auto screen = viewController.lock()) screen->displaySilentLoginError(message);
}

void NewPasswordPresenter::presentLastScreen() {
    if (auto screen = viewController.lock()) screen->displayLastScreen();
}

void NewPasswordPresenter::presentInvalidOTPError() {
    if (auto screen = viewController.lock()) screen->displayInvalidOTPAlert();
}

void NewPasswordPresenter::presentFatalError() {
    if (auto screen = viewController.lock()) screen->displayFatalError();
}

void NewPasswordPresenter::presentError(const platform::Error& error) {
    if (auto screen = viewController.lock()) screen->displayError(error);
}

// The screen's setup creates this presenter and keeps it, so a strong reference back would form a
// cycle and neither would be freed.
NewPasswordLoginPresenter::NewPasswordLoginPresenter(std::weak_ptr<LoginDisplayLogic> view) : view_(std::move(view)) {}

void NewPasswordLoginPresenter::presentHomeScreen() {
    if (auto screen = view_.lock()) screen->displayHomeScreen();
}

// The service's own message: the login screen's mapping of codes to its inline error has no place here.
void NewPasswordLoginPresenter::presentError(const platform::Error& error) {
    // The second argument stays empty, and NewPasswordViewController's displayAlertError does not
    // read it.
    if (auto screen = view_.lock()) screen->displayAlertError(error.localizedDescription, std::nullopt);
}

void NewPasswordLoginPresenter::presentSystemError(const std::string& message) {
    if (auto screen = view_.lock()) screen->displayAlertError(message, std::nullopt);
}

void NewPasswordLoginPresenter::presentLockedOutScreen() {
    if (auto screen = view_.lock())
        screen->displayAlertError(
            localizedString(
                "QK_New_Password_Login_Locked",
                "Your password is saved, but the app is locked after too many attempts. Please try again later."),
            std::nullopt);
}

void NewPasswordLoginPresenter::presentEmailScanScene() {
    if (auto screen = view_.lock())
        screen->displayAlertError(localizedString("QK_New_Password_Login_Again",
                                                  "Your new password is saved. Log in to finish setting up Kestrova."),
                                  std::nullopt);
}
