#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameRouter.h"

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameViewController.h"

void SignUpFullNameRouter::navigateToSignUpUserNameScene(const std::string& firstName) {
    auto userName = SignUpUserNameViewController::getInstance();
    // Before the view loads: the greeting is built from it then.
    userName->firstName = firstName;
    pushSignUpStep(viewController.lock(), userName);
}

void SignUpFullNameRouter::navigateToLoginScene() {
    pushSignUpStep(viewController.lock(), LoginViewController::getInstance());
}
