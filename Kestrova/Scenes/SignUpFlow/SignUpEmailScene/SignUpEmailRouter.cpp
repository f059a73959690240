#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailRouter.h"

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"

void SignUpEmailRouter::navigateToSignUpPasswordScene() {
    pushSignUpStep(viewController.lock(), SignUpPasswordViewController::getInstance());
}

void SignUpEmailRouter::navigateToLoginScene() {
    pushSignUpStep(viewController.lock(), LoginViewController::getInstance());
}
