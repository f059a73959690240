#include "Kestrova/Scenes/SceneRegistration.h"

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewController.h"
#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"
#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/ScanningScene/ScanningSceneViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Shared/Constants.h"
#include "Platform/UI/Storyboard.h"

void registerScenes() {
    if (!ui::Storyboard::contains(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID)) WelcomeViewController::registerInStoryboard();
    if (!ui::Storyboard::contains(LOGIN_STORYBOARD_ID, LOGIN_VC_ID)) LoginViewController::registerInStoryboard();
    LoginViewController::registerAsLinkReceiver();
    if (!ui::Storyboard::contains("MainTabBar", MAINTABBAR_STORYBOARD_ID)) MainTabBarViewController::registerInStoryboard();
    if (!ui::Storyboard::contains(SCANNING_STORYBOARD_NAME, SCANNING_STORYBOARD_ID)) ScanningSceneViewController::registerInStoryboard();
    if (!ui::Storyboard::contains(FootprintDetailViewController::storyboardName, FootprintDetailViewController::storyboardIdentifier)) FootprintDetailViewController::registerInStoryboard();
    if (!ui::Storyboard::contains("Footprint", "FootprintViewControllerID")) FootprintViewController::registerInStoryboard();
}
