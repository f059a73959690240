/*
 * Moves between screens by way of the navigation stack, reaching the screen through a weak pointer
 * so that the router does not keep it alive.
 */
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityRouter.h"

#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Platform/UI/Navigation/NavigationController.h"

// The new-password screen opens in its change-password mode unless told otherwise.
void LoginAndSecurityRouter::navigateToChangePasswordScene() {
    screen::pushRegistered(viewController, NEW_PASSWORD_STORYBOARD_NAME, NEW_PASSWORD_STORYBOARD_ID);
}

void LoginAndSecurityRouter::navigateToSettingsScene() {
    auto screen = viewController.lock();
    // The stack is looked up at the time of the call, and a missing screen or stack both end as
    // null here.
    auto stack = screen ? screen->navigationController() : nullptr;
    if (stack) stack->popViewController(true);
}
