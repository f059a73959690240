/*
 * Leaves the resend scene by popping one screen, after checking both ends of the move.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeSceneRouter.h"

#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeSceneViewController.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Platform/UI/Navigation/NavigationController.h"

void SignUpResendCodeSceneRouter::navigateToPreviousScene() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    // A screen that is gone, has no navigation stack or is not on top has nothing to pop.
    if (!stack || stack->topViewController() != screen) return;
    auto below = previousViewController(*stack);
    if (!below || below->className() != "SignUpCodeVerificationViewController") return;
    stack->popToViewController(*below, true);
}
