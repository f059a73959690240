#include "Kestrova/Scenes/SceneRegistration.h"

#include <vector>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsViewController.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountDetailHeaderPageViewController.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewController.h"
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserViewController.h"
#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackViewController.h"
#include "Kestrova/Scenes/Legal/LegalViewController.h"
#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyViewController.h"
#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginViewController.h"
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordViewController.h"
#include "Kestrova/Scenes/Premium/PremiumViewController.h"
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionViewController.h"
#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeViewController.h"
#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Scenes/Support/SupportViewController.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailDestructiveViewController.h"
#include "Kestrova/Scenes/UserLockScene/UserLockViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Shared/Constants.h"
#include "Platform/UI/Storyboard.h"

const std::vector<scene::Entry>& sceneTable() {
    // One line a screen, kept in alphabetical order of the screen's class.
    static const std::vector<scene::Entry> table = {
        scene::entry<AccountDetailPageContentViewController>(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_PAGE_CONTENT_ID),
        scene::entry<AccountDetailsViewController>(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID),
        scene::entry<FootprintDetailViewController>(FootprintDetailViewController::storyboardName,
                                                    FootprintDetailViewController::storyboardIdentifier),
        scene::entry<ForgotPasswordValidateUserViewController>(FORGOT_PASSWORD_VALIDATE_USER_STORYBOARD,
                                                               FORGOT_PASSWORD_VALIDATE_USER_VIEWCONTROLLER_ID),
        scene::entry<ForgotUserNameViewController>(FORGOT_USERNAME_STORYBOARD, FORGOT_USERNAME_STORYBOARD_ID),
        scene::entry<LearningCenterHomeViewController>(LEARNING_CENTER_HOME_STORYBOARD_ID,
                                                       LEARNING_CENTER_HOME_VIEWCONTROLLER_ID),
        scene::entry<LearningCenterTrackDetailsViewController>(LEARNING_CENTER_TRACK_DETAILS_STORYBOARD_NAME,
                                                               LEARNING_CENTER_TRACK_DETAILS_VC_ID),
        scene::entry<LearningCenterTrackViewController>(LEARNING_CENTER_TRACK_STORYBOARD_NAME, LEARNING_CENTER_TRACK_VC_ID),
        scene::entry<LegalViewController>(LEGAL_STORYBOARD_ID, LEGAL_VC_ID),
        scene::entry<LoginViewController>(LOGIN_STORYBOARD_ID, LOGIN_VC_ID, {"LoginViewController"}),
        scene::entry<LoginAndSecurityViewController>(LOGIN_AND_SECURITY_STORYBOARD_ID, LOGIN_AND_SECURITY_VC_ID),
        scene::entry<MainTabBarViewController>("MainTabBar", MAINTABBAR_STORYBOARD_ID),
        scene::entry<NeedHelpLoginViewController>(NEED_HELP_LOGIN_VIEWCONTROLLER_ID, NEED_HELP_LOGIN_VIEWCONTROLLER_ID),
        scene::entry<NewPasswordViewController>(NEW_PASSWORD_STORYBOARD_NAME, NEW_PASSWORD_STORYBOARD_ID),
        scene::entry<PremiumTermsAndConditionViewController>(PREMIUM_TERMS_AND_CONDITION_STORYBOARD_NAME,
                                                             PREMIUM_TERMS_AND_CONDITION_STORYBOARD_ID),
        scene::entry<PremiumUserWelcomeViewController>(PREMIUM_USER_WELCOME_STORYBOARD_NAME,
                                                       PREMIUM_USER_WELCOME_STORYBOARD_ID),
        scene::entry<PremiumViewController>(PREMIUM_STORYBOARD_NAME, PREMIUM_STORYBOARD_ID),
        scene::entry<PrivacyPolicyViewController>(PRIVACY_POLICY_STORYBOARD_NAME, PRIVACY_POLICY_STORYBOARD_ID),
        scene::entry<SettingsViewController>(SETTINGS_STORYBOARD_NAME, SETTING_VC_ID),
        scene::entry<SupportDetailDestructiveViewController>(SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD,
                                                             SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD_ID),
        scene::entry<SupportDetailsViewController>(SUPPORT_DETAILS_STORYBOARD_ID, SUPPORT_DETAILS_STORYBOARD_ID),
        scene::entry<SupportViewController>(SUPPORT_STORYBOARD_ID, SUPPORT_VC_ID),
        scene::entry<UserLockViewController>(USER_LOCK_STORYBOARD_NAME, USER_LOCK_STORYBOARD_ID),
        scene::entry<WelcomeViewController>(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID),
    };
    return table;
}

void registerScenes() {
    for (const auto& line : sceneTable()) {
        if (!ui::Storyboard::contains(line.storyboard, line.identifier))
            ui::Storyboard::registerViewController(line.storyboard, line.identifier, line.factory);
        if (line.registerLinks) line.registerLinks();
    }
}
