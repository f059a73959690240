/*
 * Carries out the scene's three exits on the navigation stack that holds the screen: one pop, one
 * push, or a return to the login screen. Each exit looks the stack up afresh through stackOf
 * instead of keeping it.
 */
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordRouter.h"

#include "Kestrova/Scenes/NewPasswordScene/NewPasswordViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/UI/LoginRouteInput.h"

namespace {
std::shared_ptr<ui::NavigationController> stackOf(const std::weak_ptr<NewPasswordViewController>& screen) {
    auto controller = screen.lock();
    return controller ? controller->navigationController() : nullptr;
}
}  // namespace

void NewPasswordRouter::navigateToLoginAndSecurityScene() {
    if (auto stack = stackOf(viewController)) stack->popViewController(true);
}

void NewPasswordRouter::navigateToHomeScreen() {
    auto stack = stackOf(viewController);
    if (!stack) return;
    auto home = instantiateRegisteredScreen("MainTabBar", MAINTABBAR_STORYBOARD_ID);
    GlobalVariables::isScanFailedAlertShown() = true;
    GlobalVariables::isFirstTimeUser() = false;
    if (home) stack->pushViewController(home, true);
}

void NewPasswordRouter::navigateToLoginScreen() {
    auto stack = stackOf(viewController);
    if (!stack) return;
    // The login screen is the one screen that takes a login route's inputs.
    if (popToSpecifiedViewController<LoginRouteInput>(*stack, false)) return;
    auto login = instantiateRegisteredScreen(LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
    if (!login) return;
    // With no login screen in the stack to go back to, the stack is rebuilt from its first screen
    // and a new login screen. For example, root, A, B and this screen become root and login, so
    // going back from login cannot reach this form.
    auto root = stack->viewControllers().front();
    stack->setViewControllers({root, login}, true);
}
