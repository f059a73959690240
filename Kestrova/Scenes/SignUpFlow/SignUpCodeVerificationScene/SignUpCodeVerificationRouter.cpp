/*
 * Opens the screens that can follow the code screen. The sign-up step needs no input and is pushed
 * by its registered identifiers alone. The two recovery screens are created first, receive their
 * input through a small holder interface and are then pushed, so the router never needs their
 * concrete classes.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"

void SignUpCodeVerificationRouter::navigateToSignupSyncInboxScene() {
    screen::pushRegistered(viewController, SIGNUP_SYNC_INBOX_STORYBOARD_ID, SIGNUP_SYNC_INBOX_VC_ID);
}

void SignUpCodeVerificationRouter::navigateToChangePassword() {
    auto next = instantiateRegisteredScreen(NEW_PASSWORD_STORYBOARD_NAME, NEW_PASSWORD_STORYBOARD_ID);
    // A screen that does not implement the holder is still pushed, just without the mode.
    if (auto holder = std::dynamic_pointer_cast<PasswordScreenModeHolder>(next))
        holder->screenMode = PasswordScreenMode::forgotPassword;
    screen::push(viewController, next);
}

void SignUpCodeVerificationRouter::navigateToForgotUserNameViewController(const std::string& userName) {
    auto next = instantiateRegisteredScreen(FORGOT_USERNAME_STORYBOARD, FORGOT_USERNAME_STORYBOARD_ID);
    if (auto holder = std::dynamic_pointer_cast<FoundUserNameHolder>(next)) holder->userName = userName;
    screen::push(viewController, next);
}
