/*
 * Pushes the ZIP-code screen, found by its storyboard name and identifier, starting from the
 * weakly held password screen.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Core/Constants.h"

void SignUpPasswordRouter::navigateToSignUpZipCodeScreen() {
    screen::pushRegistered(viewController, SIGNUP_ZIPCODE_STORYBOARD_NAME, SIGNUP_ZIPCODE_STORYBOARD_ID);
}
