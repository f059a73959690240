#include "Kestrova/Scenes/ScanningScene/ScanningSceneRouter.h"

#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/ScanningScene/ScanningSceneViewController.h"
#include "Kestrova/Shared/GlobalVariables.h"
#include "Kestrova/Shared/ScanFailedStateReceiver.h"
#include "Platform/UI/NavigationController.h"

void ScanningSceneRouter::navigateToHomeScene() {
    GlobalVariables::isSignUpFlow = false;
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (!stack) return;
    stack->pushViewController(MainTabBarViewController::getInstance(), true);
}

void ScanningSceneRouter::navigateToStartScanScene() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (!stack) return;
    for (const auto& controller : stack->viewControllers()) {
        if (auto inboxSync = std::dynamic_pointer_cast<ScanFailedStateReceiver>(controller)) {
            inboxSync->setIsScanInFailedState(true);
            stack->popViewController(true);
            return;
        }
    }
}
