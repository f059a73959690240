#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"

void SignUpPasswordRouter::navigateToSignUpZipCodeScreen() {
    screen::push(viewController, SignUpZipCodeViewController::getInstance());
}
