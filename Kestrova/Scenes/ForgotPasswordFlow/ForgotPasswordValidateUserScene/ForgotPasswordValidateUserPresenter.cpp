/*
 * Translates the outcome of the user-name check into one call on the weakly held screen.
 */
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserPresenter.h"

#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"

void ForgotPasswordValidateUserPresenter::presentCheckUserExistsError(const platform::Error& response) {
    auto screen = viewController.lock();
    if (!screen) return;
    // The service's code is matched against raw enum values. Only the connection case passes the
    // error's own text on; codes without a case end in the fatal-error alert.
    switch (response.code) {
    case rawValue(MessagingError::invalidUserName): screen->displayAccountNotFoundAlert(); break;
    case rawValue(MessagingError::tooManyAttempts): screen->displayLockScreen(); break;
    case rawValue(MessagingError::noInternetConnectivity):
        screen->displayNoInternetAlert(response.localizedDescription);
        break;
    default: screen->displayFatalError(); break;
    }
}

void ForgotPasswordValidateUserPresenter::presentCheckUserExistsSuccess() {
    if (auto screen = viewController.lock()) screen->displayCheckUserSuccess();
}
