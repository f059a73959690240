#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/SignUpUserNameRouteInput.h"

void SignUpFullNameRouter::navigateToSignUpUserNameScene(const std::string& firstName) {
    // The user-name step's storyboard names are its own literals.
    auto userName = instantiateRegisteredScreen("SignUpUserName", "SignUpUserNameVCID");
    // Before the view loads: the greeting is built from it then.
    if (auto input = std::dynamic_pointer_cast<SignUpUserNameRouteInput>(userName)) input->setFirstName(firstName);
    screen::push(viewController, userName);
}

void SignUpFullNameRouter::navigateToLoginScene() {
    screen::pushRegistered(viewController, LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
}
