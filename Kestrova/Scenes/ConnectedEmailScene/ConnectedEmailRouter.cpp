/*
 * Moves between the mailbox screens through a weak reference to the current one.
 */
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailRouter.h"

#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"

void ConnectedEmailRouter::navigateToAddNewEmailsScene() {
    screen::pushRegistered(viewController, CONNECTED_EMAIL_ADD_NEW_EMAIL_STORYBOARD_ID,
                           CONNECTED_EMAIL_ADD_NEW_EMAIL_VC_ID);
}

void ConnectedEmailRouter::moveToPreviousViewController() {
    // The local shared pointer keeps the screen alive through the pop, which may release its other
    // owners.
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (stack) stack->popViewController(true);
}
