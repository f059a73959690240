/*
 * Leaves the scan-progress screen through the navigation stack: forward by pushing a registered
 * screen, back by marking a screen already in the stack and popping the top one.
 */
#include "Kestrova/Scenes/ScanningScene/ScanningSceneRouter.h"

#include "Kestrova/Scenes/ScanningScene/ScanningSceneViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/UI/ScanFailedStateReceiver.h"
#include "Platform/UI/Navigation/NavigationController.h"

void ScanningSceneRouter::navigateToHomeScene() {
    GlobalVariables::isSignUpFlow() = false;
    screen::pushRegistered(viewController, "MainTabBar", MAINTABBAR_STORYBOARD_ID);
}

void ScanningSceneRouter::navigateToStartScanScene() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (!stack) return;
    for (const auto& controller : stack->viewControllers()) {
        // The target is found by interface, not by class, searching from the front of the list;
        // the first match is the one marked.
        if (auto inboxSync = std::dynamic_pointer_cast<ScanFailedStateReceiver>(controller)) {
            inboxSync->setIsScanInFailedState(true);
            // Pops a single screen, so the marked one appears only if it lies directly below;
            // viewDidLoad() of the scan screen arranges the stack that way.
            stack->popViewController(true);
            return;
        }
    }
}
