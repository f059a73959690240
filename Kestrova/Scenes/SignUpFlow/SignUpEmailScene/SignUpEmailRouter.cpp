/*
 * Hands the step's view controller and the target's storyboard and screen identifiers to one
 * shared push helper, so the target screens' classes need not be included here.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"
#include "Kestrova/Core/Constants.h"

void SignUpEmailRouter::navigateToSignUpPasswordScene() {
    screen::pushRegistered(viewController, SIGNUP_PASSWORD_STORYBOARD_NAME, SIGNUP_PASSWORD_STORYBOARD_ID);
}

void SignUpEmailRouter::navigateToLoginScene() {
    screen::pushRegistered(viewController, LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
}
