/*
 * Moves the navigation stack on from the ZIP-code step or back one screen, reaching the screen
 * through a weak reference.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Platform/UI/Navigation/NavigationController.h"

void SignUpZipCodeRouter::navigateToPreviousScreen() {
    auto screen = viewController.lock();
    if (auto stack = screen ? screen->navigationController() : nullptr) stack->popViewController(true);
}

void SignUpZipCodeRouter::navigateToSignUpPhoneNumberScene() {
    auto phone = instantiateRegisteredScreen(SIGNUP_PHONENUMBER_STORYBOARD_ID, SIGNUP_PHONENUMBER_VC_ID);
    // The cast gives null both for a screen that was not found and for one that holds no
    // previous-screen value, so either case skips the assignment.
    if (auto* holder = dynamic_cast<PreviousVCHolder*>(phone.get())) holder->previousVC = ViewControllerType::signUp;
    screen::push(viewController, phone);
}
