#include "Kestrova/Scenes/Welcome/WelcomeRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Core/Constants.h"

void WelcomeRouter::navigateToLoginScreen() {
    screen::pushRegistered(viewController, LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
}

// A build without the sign-up flow leaves the user on the welcome screen.
void WelcomeRouter::navigateToSignupScreen() {
    screen::pushRegistered(viewController, SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID);
}
