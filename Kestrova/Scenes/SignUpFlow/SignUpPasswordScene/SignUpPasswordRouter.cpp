#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordRouter.h"

#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"

void SignUpPasswordRouter::navigateToSignUpZipCodeScreen() {
    pushSignUpStep(viewController.lock(), SignUpZipCodeViewController::getInstance());
}
