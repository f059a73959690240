#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordRouter.h"

#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"

void SignUpPasswordRouter::navigateToSignUpZipCodeScreen() {
    scene::push(viewController, SignUpZipCodeViewController::getInstance());
}
