/*
 * Opens the screens reached from the forgot-password step, handing over their input before they
 * are pushed so that it is there when they appear.
 */
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserRouter.h"

#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"

namespace {
// Asked before a screen is instantiated, so none is built when there is no stack to push it on.
bool inStack(const std::weak_ptr<ForgotPasswordValidateUserViewController>& screen) {
    auto controller = screen.lock();
    return controller && controller->navigationController();
}
}  // namespace

void ForgotPasswordValidateUserRouter::navigateToCodeConfirmationScreen() {
    if (!inStack(viewController)) return;
    auto code = instantiateRegisteredScreen(SIGNUP_CODE_VERIFICATION_NAME, SIGNUP_CODE_VERIFICATION_ID);
    // The mode and the number are handed over through interfaces found by a cast. A screen that
    // does not implement one is still pushed, without that value.
    if (auto holder = std::dynamic_pointer_cast<PreviousVCHolder>(code))
        holder->previousVC = ViewControllerType::forgotPassword;
    if (auto holder = std::dynamic_pointer_cast<MobileNumberHolder>(code))
        holder->userMobileNumber = KestrovaManager::maskedUserPhoneNumberInForgotPasswordFlow();
    screen::push(viewController, code);
}

void ForgotPasswordValidateUserRouter::navigateToPreviousViewController() {
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no argument.
    if (auto screen = viewController.lock()) ::navigateToPreviousViewController(*screen);
}

void ForgotPasswordValidateUserRouter::navigateToForgotUserNameViewController() {
    if (!inStack(viewController)) return;
    auto phone = instantiateRegisteredScreen(SIGNUP_PHONENUMBER_STORYBOARD_ID, SIGNUP_PHONENUMBER_VC_ID);
    if (auto holder = std::dynamic_pointer_cast<PreviousVCHolder>(phone))
        holder->previousVC = ViewControllerType::forgotUsername;
    screen::push(viewController, phone);
}

void ForgotPasswordValidateUserRouter::navigateToLockScreen() {
    screen::pushRegistered(viewController, USER_LOCK_STORYBOARD_NAME, USER_LOCK_STORYBOARD_ID);
}
