#include "Kestrova/Scenes/SupportDetails/SupportDetailsRouter.h"

#include "Kestrova/Scenes/SupportDetails/SupportDetailsViewController.h"
#include "Kestrova/UI/Extensions/ApplicationExtensions.h"
#include "Platform/UI/Navigation/NavigationController.h"

void SupportDetailsRouter::navigateToSettingsViewController() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (!stack) return;
    for (const auto& candidate : stack->viewControllers()) {
        if (candidate->className() == "SettingsViewController") {
            stack->popToViewController(*candidate, true);
            return;
        }
    }
}

// Signs out on this device only (nothing asks a service to delete the account), then shows the welcome screen
// with the login screen on top.
void SupportDetailsRouter::navigateToLoginScene() { navigateToLoginScreen(); }
