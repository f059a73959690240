/*
 * Looks up the weakly held screen at the moment of the call, then pops whatever navigation stack
 * it is in at that time.
 */
#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailRouter.h"

#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailViewController.h"
#include "Platform/UI/Navigation/NavigationController.h"

void ConnectedEmailAddNewEmailRouter::moveToPreviousViewController() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (stack) stack->popViewController(true);
}
