#include "Kestrova/Scenes/Premium/PremiumRouter.h"

#include "Kestrova/Scenes/Premium/PremiumViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"

void PremiumRouter::navigateToPremiumUserWelcomeScene() {
    screen::pushRegistered(viewController, PREMIUM_USER_WELCOME_STORYBOARD_NAME, PREMIUM_USER_WELCOME_STORYBOARD_ID);
}

void PremiumRouter::navigateToPremiumTermsAndConditionScene() {
    screen::pushRegistered(viewController, PREMIUM_TERMS_AND_CONDITION_STORYBOARD_NAME,
                           PREMIUM_TERMS_AND_CONDITION_STORYBOARD_ID);
}

// Settings belong to another flow; a build without them leaves the user on the premium tab.
void PremiumRouter::navigateToSettingsScene() {
    screen::pushRegistered(viewController, SETTINGS_STORYBOARD_NAME, SETTING_VC_ID);
}
