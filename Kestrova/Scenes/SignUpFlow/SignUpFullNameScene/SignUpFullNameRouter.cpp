#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameViewController.h"
#include "Kestrova/Core/Constants.h"

void SignUpFullNameRouter::navigateToSignUpUserNameScene(const std::string& firstName) {
    auto userName = SignUpUserNameViewController::getInstance();
    // Before the view loads: the greeting is built from it then.
    userName->firstName = firstName;
    screen::push(viewController, userName);
}

void SignUpFullNameRouter::navigateToLoginScene() {
    screen::pushRegistered(viewController, LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
}
