/*
 * Creates the next screen from the registry, fills in what it needs through small holder
 * interfaces, and pushes it. The values are set before the push, so they are in place by the time
 * the screen is shown.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"

void SignUpPhoneNumberSceneRouter::navigateToVerificationCodeScreen() {
    auto code = instantiateRegisteredScreen(SIGNUP_CODE_VERIFICATION_NAME, SIGNUP_CODE_VERIFICATION_ID);
    auto screen = viewController.lock();
    // Hands on the flow this screen was opened for; a screen that does not implement the holder is
    // pushed without it.
    if (auto holder = std::dynamic_pointer_cast<PreviousVCHolder>(code))
        holder->previousVC = screen ? screen->previousVC : std::nullopt;
    // displayForgotUserNameSuccess stores this number just before it navigates here.
    if (auto holder = std::dynamic_pointer_cast<MobileNumberHolder>(code); holder && screen)
        holder->userMobileNumber = screen->userMobileNumber;
    screen::push(viewController, code);
}

void SignUpPhoneNumberSceneRouter::navigateToForgotUserNameLockScene() {
    auto lock = instantiateRegisteredScreen(USER_LOCK_STORYBOARD_NAME, USER_LOCK_STORYBOARD_ID);
    if (auto holder = std::dynamic_pointer_cast<ForgotUserNameLockHolder>(lock)) holder->isForgotUserNameFlow = true;
    screen::push(viewController, lock);
}
