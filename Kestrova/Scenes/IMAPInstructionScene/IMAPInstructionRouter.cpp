/*
 * Passes the weak screen reference and two registered identifiers to a shared push helper, without
 * needing the web screen's type.
 */
#include "Kestrova/Scenes/IMAPInstructionScene/IMAPInstructionRouter.h"

#include "Kestrova/Scenes/IMAPInstructionScene/IMAPInstructionViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"

void IMAPInstructionRouter::navigateToIMAPWebView() {
    screen::pushRegistered(viewController, EMAILLOGIN_STORYBOARD_ID, EMAIL_LOGIN_IMAP_WEB_VC_ID);
}
