#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailRouter.h"

#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Core/Constants.h"

void SignUpEmailRouter::navigateToSignUpPasswordScene() {
    scene::push(viewController, SignUpPasswordViewController::getInstance());
}

void SignUpEmailRouter::navigateToLoginScene() {
    scene::pushRegistered(viewController, LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
}
