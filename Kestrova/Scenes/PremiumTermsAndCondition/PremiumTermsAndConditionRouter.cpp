/*
 * Reaches the navigation stack through a weak pointer to the screen, because the screen owns this
 * router and neither should keep the other alive.
 */
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionRouter.h"

#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionViewController.h"
#include "Platform/UI/Navigation/NavigationController.h"

void PremiumTermsAndConditionRouter::moveToPreviousViewController() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (stack) stack->popViewController(false);
}
