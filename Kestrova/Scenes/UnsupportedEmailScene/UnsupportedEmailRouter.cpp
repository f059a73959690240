/*
 * Closes the screen through a weak pointer, so a call after it has gone does nothing.
 */
#include "Kestrova/Scenes/UnsupportedEmailScene/UnsupportedEmailRouter.h"

#include "Kestrova/Scenes/UnsupportedEmailScene/UnsupportedEmailViewController.h"

void UnsupportedEmailRouter::dismissViewController() {
    if (auto screen = viewController.lock()) screen->dismiss(false);
}
