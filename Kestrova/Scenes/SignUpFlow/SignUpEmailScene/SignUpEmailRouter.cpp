#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailRouter.h"

#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"
#include "Kestrova/Core/Constants.h"

void SignUpEmailRouter::navigateToSignUpPasswordScene() {
    scene::pushRegistered(viewController, SIGNUP_PASSWORD_STORYBOARD_NAME, SIGNUP_PASSWORD_STORYBOARD_ID);
}

void SignUpEmailRouter::navigateToLoginScene() {
    scene::pushRegistered(viewController, LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
}
