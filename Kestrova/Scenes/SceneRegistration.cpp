#include "Kestrova/Scenes/SceneRegistration.h"

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Shared/Constants.h"
#include "Platform/UI/Storyboard.h"

void registerScenes() {
    if (!ui::Storyboard::contains(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID)) WelcomeViewController::registerInStoryboard();
    if (!ui::Storyboard::contains(LOGIN_STORYBOARD_ID, LOGIN_VC_ID)) LoginViewController::registerInStoryboard();
    LoginViewController::registerAsLinkReceiver();
    if (!ui::Storyboard::contains("MainTabBar", MAINTABBAR_STORYBOARD_ID)) MainTabBarViewController::registerInStoryboard();
    if (!ui::Storyboard::contains(SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID)) SignUpFullNameViewController::registerInStoryboard();
    if (!ui::Storyboard::contains("SignUpUserName", "SignUpUserNameVCID")) SignUpUserNameViewController::registerInStoryboard();
    if (!ui::Storyboard::contains(SIGNUP_EMAIL_STORYBOARD_ID, SIGNUP_EMAIL_VC_ID)) SignUpEmailViewController::registerInStoryboard();
    if (!ui::Storyboard::contains(SIGNUP_PASSWORD_STORYBOARD_NAME, SIGNUP_PASSWORD_STORYBOARD_ID)) SignUpPasswordViewController::registerInStoryboard();
    if (!ui::Storyboard::contains(SIGNUP_ZIPCODE_STORYBOARD_NAME, SIGNUP_ZIPCODE_STORYBOARD_ID)) SignUpZipCodeViewController::registerInStoryboard();
}
