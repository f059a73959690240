#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Core/Constants.h"

void SignUpEmailRouter::navigateToSignUpPasswordScene() {
    screen::push(viewController, SignUpPasswordViewController::getInstance());
}

void SignUpEmailRouter::navigateToLoginScene() {
    screen::pushRegistered(viewController, LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
}
