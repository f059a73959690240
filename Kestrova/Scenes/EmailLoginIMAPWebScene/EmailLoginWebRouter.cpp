#include "Kestrova/Scenes/EmailLoginIMAPWebScene/EmailLoginWebRouter.h"

#include "Kestrova/Scenes/EmailLoginIMAPWebScene/EmailLoginWebViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"

void EmailLoginWebRouter::navigateToStartScanScreen() {
    screen::pushRegistered(viewController, SCANNING_STORYBOARD_NAME, SCANNING_STORYBOARD_ID);
}

// The connected mailboxes screen is known by its class name, so this route needs none of its headers.
void EmailLoginWebRouter::navigateToConnectedEmailsScene() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (!stack) return;
    for (const auto& controller : stack->viewControllers()) {
        if (controller && controller->className() == "ConnectedEmailViewController") {
            stack->popToViewController(*controller, true);
            return;
        }
    }
}
