/*
 * Takes the user off the come-back-later screen, either one step back or to a fresh welcome screen
 * that replaces the whole stack.
 */
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncEmailCaptureScene/SignupSyncEmailCaptureRouter.h"

#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncEmailCaptureScene/SignupSyncEmailCaptureViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/Navigation/NavigationController.h"

void SignupSyncEmailCaptureRouter::navigateToPreviousScreen() {
    auto screen = viewController.lock();
    if (!screen) return;
    if (auto stack = screen->navigationController()) stack->popViewController(true);
}

void SignupSyncEmailCaptureRouter::navigateToWelcomeScreen() {
    auto screen = viewController.lock();
    if (!screen) return;
    auto stack = screen->navigationController();
    if (!stack) return;
    auto welcome = instantiateRegisteredScreen(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID);
    // Tested before the stack is touched, so that if no welcome screen can be made the user simply
    // stays here.
    if (!welcome) return;
    // This drops the current screen from the stack; the locked pointer keeps it alive until the
    // method returns.
    stack->setViewControllers({welcome}, false);
    stack->popToRootViewController(true);
}
