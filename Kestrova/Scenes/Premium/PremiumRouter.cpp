#include "Kestrova/Scenes/Premium/PremiumRouter.h"

#include "Kestrova/Scenes/Premium/PremiumViewController.h"
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionViewController.h"
#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"

void PremiumRouter::navigateToPremiumUserWelcomeScene() {
    screen::push(viewController, PremiumUserWelcomeViewController::getInstance());
}

void PremiumRouter::navigateToPremiumTermsAndConditionScene() {
    screen::push(viewController, PremiumTermsAndConditionViewController::getInstance());
}

// Settings belong to another flow; a build without them leaves the user on the premium tab.
void PremiumRouter::navigateToSettingsScene() {
    screen::pushRegistered(viewController, SETTINGS_STORYBOARD_NAME, SETTING_VC_ID);
}
