#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeRouter.h"

#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeViewController.h"
#include "Platform/UI/Navigation/NavigationController.h"

void PremiumUserWelcomeRouter::navigateToPremiumSupportScene() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (stack) stack->popViewController(true);
}
