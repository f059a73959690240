/*
 * Opens the two roads of the need-help menu by pushing screens made from their storyboard ids,
 * reached through a weak pointer to the menu.
 */
#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginRouter.h"

#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/PreviousVCHolder.h"

void NeedHelpLoginRouter::navigateToForgotPasswordValidateUser() {
    screen::pushRegistered(viewController, FORGOT_PASSWORD_VALIDATE_USER_STORYBOARD,
                           FORGOT_PASSWORD_VALIDATE_USER_VIEWCONTROLLER_ID);
}

void NeedHelpLoginRouter::navigateToSignUpPhoneNumberScene() {
    auto screen = viewController.lock();
    // Checked first, so that no screen is built for a stack that is gone.
    if (!screen || !screen->navigationController()) return;
    auto phone = instantiateRegisteredScreen(SIGNUP_PHONENUMBER_STORYBOARD_ID, SIGNUP_PHONENUMBER_VC_ID);
    // Marked before the push; a screen that is no PreviousVCHolder goes on unmarked.
    if (auto holder = std::dynamic_pointer_cast<PreviousVCHolder>(phone))
        holder->previousVC = ViewControllerType::forgotUsername;
    screen::push(viewController, phone);
}
