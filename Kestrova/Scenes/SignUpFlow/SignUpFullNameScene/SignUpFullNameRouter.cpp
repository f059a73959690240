#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameRouter.h"

#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameViewController.h"
#include "Kestrova/Core/Constants.h"

void SignUpFullNameRouter::navigateToSignUpUserNameScene(const std::string& firstName) {
    auto userName = SignUpUserNameViewController::getInstance();
    // Before the view loads: the greeting is built from it then.
    userName->firstName = firstName;
    scene::push(viewController, userName);
}

void SignUpFullNameRouter::navigateToLoginScene() {
    scene::pushRegistered(viewController, LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
}
