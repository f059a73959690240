/*
 * Looks the instructions screen up by identifier in the login screen's own storyboard, so both are
 * registered there.
 */
#include "Kestrova/Scenes/IMAPLoginScene/IMAPLoginRouter.h"

#include "Kestrova/Scenes/IMAPLoginScene/IMAPLoginViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"

void IMAPLoginRouter::navigateToIMAPInstructionScreen() {
    screen::pushRegistered(viewController, IMAP_LOGIN_STORYBOARD_ID, IMAP_INSTRUCTION_VC_ID);
}
