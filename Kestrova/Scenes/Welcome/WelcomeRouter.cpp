#include "Kestrova/Scenes/Welcome/WelcomeRouter.h"

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Shared/Constants.h"

void WelcomeRouter::navigateToLoginScreen() { scene::push(viewController, LoginViewController::getInstance()); }

// Sign-up belongs to another flow; a build without it leaves the user on the welcome screen.
void WelcomeRouter::navigateToSignupScreen() {
    scene::pushRegistered(viewController, SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID);
}
