/*
 * Each outcome of the login chain or of an action on the login screen becomes a call on that
 * screen. The screen is held weakly, and every method locks it first, so an outcome that arrives
 * after the screen is gone is dropped without effect. Most of the work is in the mapping of
 * service errors, which chooses between alerts, inline messages and dedicated displays. The
 * methods keep no state between calls, so their order doesn't matter here.
 */
#include "Kestrova/Scenes/Login/LoginPresenter.h"

#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"

void LoginPresenter::presentHomeScreen() {
    if (auto screen = viewController.lock()) screen->displayHomeScreen();
}

// With no screen left the method returns before the mapping, so the analytics call below is made
// only when the error can actually be shown.
void LoginPresenter::presentError(const platform::Error& error) {
    auto login = viewController.lock();
    if (!login) return;
    const auto& description = error.localizedDescription;
    // The raw service code is read as a messaging error; a code without a case of its own lands in
    // default, which shows the service's description inline.
    switch (static_cast<MessagingError>(error.code)) {
    case MessagingError::invalidUserNameOrPassword:
        SiteCatalystTaggingHelper::callAdobeTracker(
            SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData,
            "Error Code Displayed for incorrect password",
            {{"prop29", "KESTROVA:U:Login-IncorrectUsernameOrPassword"}});
        login->displayAlertError(localizedString("QK_Invalid_Login"), description);
        login->displayIncorrectCredentialsError(description);
        break;
    case MessagingError::tooManyAttempts: login->displayUserLockError(); break;
    case MessagingError::userNotEnrolledInSms: login->displayUnverifiedUserAlert(); break;
    case MessagingError::noInternetConnectivity:
        // The service's description is not used here: the long sentence goes in as the message and
        // the short one as the title.
        login->displayAlertError(
            localizedString("QK_Device_Is_Offline", "Your device is offline. Please make sure it's connected."),
            localizedString("QK_NoInternetConnection", "No Internet Connection"));
        break;
    default: login->displayIncorrectCredentialsError(description); break;
    }
}

// Takes a finished text instead of an error, so it skips the code mapping and ends in the same
// inline display as the default case.
void LoginPresenter::presentSystemError(const std::string& message) {
    if (auto login = viewController.lock()) login->displayIncorrectCredentialsError(message);
}

// Separate from the tooManyAttempts case above, which reaches the screen as displayUserLockError.
void LoginPresenter::presentLockedOutScreen() {
    if (auto login = viewController.lock()) login->displayLockedOutScreen();
}

void LoginPresenter::presentEmailScanScene() {
    if (auto login = viewController.lock()) login->displayIncompleteScan();
}

void LoginPresenter::presentLoginStarted() {
    if (auto login = viewController.lock()) login->displayLoginStarted();
}

void LoginPresenter::presentBiometricLoginStarted() {
    if (auto login = viewController.lock()) login->displayBiometricLoginStarted();
}

void LoginPresenter::presentRememberMe(bool checked) {
    if (auto login = viewController.lock()) login->displayRememberMe(checked);
}

// Turns the kind of biometry into an image name, so the screen needs no knowledge of
// BiometricType; nullopt still asks for the button, only without a new image.
void LoginPresenter::presentLocalAuthButton(LocalAuthManager::BiometricType type) {
    auto login = viewController.lock();
    if (!login) return;
    switch (type) {
    case LocalAuthManager::BiometricType::touch: login->displayLocalAuthButton("touchIDicon"); break;
    case LocalAuthManager::BiometricType::face: login->displayLocalAuthButton("faceIDicon"); break;
    // A device that names no biometry keeps the button's laid-out image.
    case LocalAuthManager::BiometricType::none: login->displayLocalAuthButton(std::nullopt); break;
    }
}

void LoginPresenter::presentPasswordTyped(bool hasText) {
    if (auto login = viewController.lock()) login->displayPasswordButtons(hasText);
}

void LoginPresenter::presentTypedLogin() {
    if (auto login = viewController.lock()) login->displayTypedLogin();
}

void LoginPresenter::presentLocalAuthPrompt() {
    if (auto login = viewController.lock()) login->displayLocalAuthPrompt();
}

void LoginPresenter::presentBiometricUserName(const std::string& userName) {
    if (auto login = viewController.lock()) login->displayBiometricUserName(userName);
}

// Passes nullopt as the title, so the message stands alone.
void LoginPresenter::presentLocalAuthUnsupported(const std::string& message) {
    if (auto login = viewController.lock()) login->displayAlertError(message, std::nullopt);
}
