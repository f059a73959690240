/*
 * Turns the activity tab's taps into navigation. Three routes push a registered screen onto the
 * tab's stack, while the fourth pushes nothing and changes what the main tab screen shows.
 */
#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeRouter.h"

#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/MainTabScreen.h"
#include "Platform/UI/Navigation/TabBarController.h"

void ActivityHomeRouter::navigateToAlertsHome(const std::shared_ptr<BreachModel>& selectedBreach) {
    auto screen = viewController.lock();
    // This check comes before the store is touched, so a tap that cannot open a page leaves the
    // earlier selected breach in place.
    if (!screen || !screen->navigationController()) return;
    auto next = instantiateRegisteredScreen(BREACH_ALERTS_HOME_STORYBOARD_NAME, BREACH_ALERTS_HOME_STORYBOARD_ID);
    // The alert page reads its breach from the store, so the store must hold it before the page loads.
    AccountManager::sharedInstance().setSelectedBreach(selectedBreach);
    screen::push(viewController, next);
}

void ActivityHomeRouter::navigateToSettingsScene() {
    screen::pushRegistered(viewController, SETTINGS_STORYBOARD_NAME, SETTING_VC_ID);
}

void ActivityHomeRouter::navigateToConnectedEmailScene() {
    screen::pushRegistered(viewController, CONNECTED_EMAIL_STORYBOARD_ID, CONNECTED_EMAIL_VC_ID);
}

void ActivityHomeRouter::navigateToVizSyncedAccounts() {
    // The cast gives null both when there is no tab bar controller and when it is of another type,
    // and either way the tap is dropped.
    auto tabs = std::dynamic_pointer_cast<MainTabScreen>(AppHelper::mainTabBarController());
    if (!tabs) return;
    tabs->showHomeViewWith(FilterSelection::any(FilterType::all(), SortType::brandCreation),
                           FootprintDetailAppearance::headerFilterList);
}
