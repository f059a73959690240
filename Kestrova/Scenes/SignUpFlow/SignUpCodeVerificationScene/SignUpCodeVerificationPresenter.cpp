/*
 * Forwards each sign-up code outcome to one display call on the screen. Each method locks the weak
 * pointer first, and the lock keeps the screen alive until that call returns. The weak pointer is
 * the only state, so the methods can be called in any order, and a call made before it is set does
 * nothing.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationPresenter.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

void SignUpCodeVerificationPresenter::presentNoInternetAlert(const std::string& message) {
    if (auto screen = viewController.lock()) screen->displayNoInternetAlert(message);
}

void SignUpCodeVerificationPresenter::presentVerificationSuccess() {
    if (auto screen = viewController.lock()) screen->displayCodeVerificationSucceeded();
}

void SignUpCodeVerificationPresenter::presentNewVerificationCode() {
    if (auto screen = viewController.lock()) screen->displayNewVerificationCode();
}

void SignUpCodeVerificationPresenter::presentLoginError(const std::string& message) {
    if (auto screen = viewController.lock()) screen->displayLoginError(message);
}

void SignUpCodeVerificationPresenter::presentLoginSuccess() {
    if (auto screen = viewController.lock()) screen->displayLoginSuccess();
}

// Takes no text from the caller: the message is looked up here, so each failed update reads the
// same.
void SignUpCodeVerificationPresenter::presentUpdateUserFailure() {
    if (auto screen = viewController.lock()) screen->displayUpdateUserError(localizedString("QK_SystemErrorMessage"));
}

// The screen handles this as a failed verification and records an invalid-code event, so an
// unrelated error sent through here would be counted as one too.
void SignUpCodeVerificationPresenter::presentAlertError(const std::string& message, const std::string& title) {
    if (auto screen = viewController.lock()) screen->displayVerificationFailed(message, title);
}

void SignUpCodeVerificationPresenter::presentRetrieveUserNameSuccess(const std::string& userName) {
    if (auto screen = viewController.lock()) screen->displayRetrieveUserNameSuccess(userName);
}
