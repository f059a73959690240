/*
 * Each method locks the weak reference to the screen for the length of one display call, because
 * sign-up and biometric outcomes come from callbacks that can run after the screen has closed.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordPresenter.h"

void SignUpPasswordPresenter::presentSignUpSuccess() {
    if (auto screen = viewController.lock()) screen->displaySignUpSuccess();
}

void SignUpPasswordPresenter::presentBiometricSuccess() {
    if (auto screen = viewController.lock()) screen->displayBiometricSuccess();
}

void SignUpPasswordPresenter::presentBiometricFailure() {
    if (auto screen = viewController.lock()) screen->displayBiometricFailure();
}

void SignUpPasswordPresenter::presentMessages(const std::vector<CustomMessage>& newPasswordMessage,
                                              const std::vector<CustomMessage>& confirmationMessages,
                                              bool isPasswordValid) {
    // Both row lists and the validity travel in one call, so the rows and the Next button change
    // together.
    if (auto screen = viewController.lock())
        screen->displayMessages(newPasswordMessage, confirmationMessages, isPasswordValid);
}

void SignUpPasswordPresenter::presentError(const std::string& error) {
    if (auto screen = viewController.lock()) screen->displayError(error);
}
