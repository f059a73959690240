#include "Kestrova/Scenes/SupportDetails/SupportDetailsRouter.h"

#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailsViewController.h"
#include "Kestrova/Shared/Extensions/ApplicationExtensions.h"
#include "Kestrova/Shared/Extensions/NavigationControllerExtensions.h"
#include "Platform/UI/NavigationController.h"

void SupportDetailsRouter::navigateToSettingsViewController() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (stack) popToSpecifiedViewController<SettingsViewController>(*stack, true);
}

// Signs out on this device only (nothing asks a service to delete the account), then shows the welcome screen
// with the login screen on top.
void SupportDetailsRouter::navigateToLoginScene() { navigateToLoginScreen(); }
