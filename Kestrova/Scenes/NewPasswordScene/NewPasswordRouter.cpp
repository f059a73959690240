#include "Kestrova/Scenes/NewPasswordScene/NewPasswordRouter.h"

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordViewController.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"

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
    auto home = MainTabBarViewController::getInstance();
    GlobalVariables::isScanFailedAlertShown() = true;
    GlobalVariables::isFirstTimeUser() = false;
    stack->pushViewController(home, true);
}

void NewPasswordRouter::navigateToLoginScreen() {
    auto stack = stackOf(viewController);
    if (!stack) return;
    if (popToSpecifiedViewController<LoginViewController>(*stack, false)) return;
    auto root = stack->viewControllers().front();
    stack->setViewControllers({root, LoginViewController::getInstance()}, true);
}
