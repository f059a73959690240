/*
 * Ties storyboard names and identifiers to the screen classes that they stand for, so that screens
 * can be made by lookup instead of by naming their class. The table is plain data: a line carries
 * a storyboard name, an identifier, a factory and, optionally, a step that registers links.
 * registerScenes() walks it and enters the lines into the storyboard registry. That has to happen
 * before a screen is looked up, for instance by ScanningSceneViewController::getInstance() or by
 * the scan router's push of the main tab screen.
 */
#include "Kestrova/Scenes/SceneRegistration.h"

#include <vector>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsViewController.h"
#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailSceneViewController.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountDetailHeaderPageViewController.h"
#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMoreViewController.h"
#include "Kestrova/Scenes/AccountsPrivacyPolicyScene/AccountsPrivacyPolicyViewController.h"
#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeViewController.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeViewController.h"
#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailViewController.h"
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailViewController.h"
#include "Kestrova/Scenes/EmailLoginIMAPWebScene/EmailLoginWebViewController.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewController.h"
#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserViewController.h"
#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameViewController.h"
#include "Kestrova/Scenes/IMAPInstructionScene/IMAPInstructionViewController.h"
#include "Kestrova/Scenes/IMAPLoginScene/IMAPLoginViewController.h"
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
#include "Kestrova/Scenes/NotificationInfoScene/NotificationInfoViewController.h"
#include "Kestrova/Scenes/Premium/PremiumViewController.h"
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionViewController.h"
#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeViewController.h"
#include "Kestrova/Scenes/ScanningScene/ScanningSceneViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeSceneViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncEmailCaptureScene/SignupSyncEmailCaptureViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxViewController.h"
#include "Kestrova/Scenes/Support/SupportViewController.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailDestructiveViewController.h"
#include "Kestrova/Scenes/UnsupportedEmailScene/UnsupportedEmailViewController.h"
#include "Kestrova/Scenes/UserLockScene/UserLockViewController.h"
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Platform/UI/Navigation/Storyboard.h"

// The name and identifier together form the key, so a storyboard name may recur: the two IMAP
// screens share one name and differ in identifier, as do the two account detail screens. Callers
// must use the very same pair; the scan router, for example, pushes with the literal "MainTabBar"
// and MAINTABBAR_STORYBOARD_ID, so changing either value on that line alone would break its
// lookup. Adding a screen takes its header above and a line here. Some classes, such as
// SupportDetailsViewController, have no header of their own name in the list and arrive through
// another one, so an include that looks unneeded may not be.
const std::vector<screen::Entry>& sceneTable() {
    // One line a screen, kept in alphabetical order of the screen's class.
    static const std::vector<screen::Entry> table = {
        screen::entry<AccountDetailPageContentViewController>(ACCOUNT_DETAIL_STORYBOARD_NAME,
                                                              ACCOUNT_DETAIL_PAGE_CONTENT_ID),
        screen::entry<AccountDetailsViewController>(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID),
        screen::entry<AccountLearnMoreViewController>(ACCOUNT_LEARN_MORE_STORYBOARD_ID, ACCOUNT_LEARN_MORE_VC_ID),
        screen::entry<AccountsPrivacyPolicyViewController>(ACCOUNTS_PRIVACY_POLICY_STORYBOARD_NAME,
                                                           ACCOUNTS_PRIVACY_POLICY_STORYBOARD_ID),
        screen::entry<ActivityHomeViewController>(ACTIVITY_HOME_STORYBOARD_NAME, ACTIVITY_HOME_STORYBOARD_ID),
        screen::entry<AdditionalEmailSceneViewController>(ADDITIONAL_EMAIL_STORYBOARD_NAME,
                                                          ADDITIONAL_EMAIL_STORYBOARD_ID),
        screen::entry<BreachAlertsHomeViewController>(BREACH_ALERTS_HOME_STORYBOARD_NAME,
                                                      BREACH_ALERTS_HOME_STORYBOARD_ID),
        screen::entry<ConnectedEmailAddNewEmailViewController>(CONNECTED_EMAIL_ADD_NEW_EMAIL_STORYBOARD_ID,
                                                               CONNECTED_EMAIL_ADD_NEW_EMAIL_VC_ID),
        screen::entry<ConnectedEmailViewController>(CONNECTED_EMAIL_STORYBOARD_ID, CONNECTED_EMAIL_VC_ID),
        screen::entry<EmailLoginWebViewController>(EMAILLOGIN_STORYBOARD_ID, EMAIL_LOGIN_IMAP_WEB_VC_ID),
        screen::entry<FootprintDetailViewController>(FootprintDetailViewController::storyboardName,
                                                     FootprintDetailViewController::storyboardIdentifier),
        screen::entry<FootprintViewController>(FootprintViewController::storyboardName,
                                               FootprintViewController::storyboardIdentifier),
        screen::entry<ForgotPasswordValidateUserViewController>(FORGOT_PASSWORD_VALIDATE_USER_STORYBOARD,
                                                                FORGOT_PASSWORD_VALIDATE_USER_VIEWCONTROLLER_ID),
        screen::entry<ForgotUserNameViewController>(FORGOT_USERNAME_STORYBOARD, FORGOT_USERNAME_STORYBOARD_ID),
        screen::entry<IMAPInstructionViewController>(IMAP_LOGIN_STORYBOARD_ID, IMAP_INSTRUCTION_VC_ID),
        screen::entry<IMAPLoginViewController>(IMAP_LOGIN_STORYBOARD_ID, IMAP_LOGIN_VC_ID),
        screen::entry<LearningCenterHomeViewController>(LEARNING_CENTER_HOME_STORYBOARD_ID,
                                                        LEARNING_CENTER_HOME_VIEWCONTROLLER_ID),
        screen::entry<LearningCenterTrackDetailsViewController>(LEARNING_CENTER_TRACK_DETAILS_STORYBOARD_NAME,
                                                                LEARNING_CENTER_TRACK_DETAILS_VC_ID),
        screen::entry<LearningCenterTrackViewController>(LEARNING_CENTER_TRACK_STORYBOARD_NAME,
                                                         LEARNING_CENTER_TRACK_VC_ID),
        screen::entry<LegalViewController>(LEGAL_STORYBOARD_ID, LEGAL_VC_ID),
        screen::entry<LoginViewController>(LOGIN_STORYBOARD_ID, LOGIN_VC_ID, {"LoginViewController"}),
        screen::entry<LoginAndSecurityViewController>(LOGIN_AND_SECURITY_STORYBOARD_ID, LOGIN_AND_SECURITY_VC_ID),
        screen::entry<MainTabBarViewController>("MainTabBar", MAINTABBAR_STORYBOARD_ID),
        screen::entry<NeedHelpLoginViewController>(NEED_HELP_LOGIN_VIEWCONTROLLER_ID,
                                                   NEED_HELP_LOGIN_VIEWCONTROLLER_ID),
        screen::entry<NewPasswordViewController>(NEW_PASSWORD_STORYBOARD_NAME, NEW_PASSWORD_STORYBOARD_ID),
        screen::entry<NotificationInfoViewController>(NOTIFICATION_INFO_STORYBOARD_ID, NOTIFICATION_INFO_VC_ID),
        screen::entry<PremiumTermsAndConditionViewController>(PREMIUM_TERMS_AND_CONDITION_STORYBOARD_NAME,
                                                              PREMIUM_TERMS_AND_CONDITION_STORYBOARD_ID),
        screen::entry<PremiumUserWelcomeViewController>(PREMIUM_USER_WELCOME_STORYBOARD_NAME,
                                                        PREMIUM_USER_WELCOME_STORYBOARD_ID),
        screen::entry<PremiumViewController>(PREMIUM_STORYBOARD_NAME, PREMIUM_STORYBOARD_ID),
        screen::entry<PrivacyPolicyViewController>(PRIVACY_POLICY_STORYBOARD_NAME, PRIVACY_POLICY_STORYBOARD_ID),
        screen::entry<ScanningSceneViewController>(SCANNING_STORYBOARD_NAME, SCANNING_STORYBOARD_ID),
        screen::entry<SettingsViewController>(SETTINGS_STORYBOARD_NAME, SETTING_VC_ID),
        screen::entry<SignUpCodeVerificationViewController>(SIGNUP_CODE_VERIFICATION_NAME, SIGNUP_CODE_VERIFICATION_ID),
        screen::entry<SignUpEmailViewController>(SIGNUP_EMAIL_STORYBOARD_ID, SIGNUP_EMAIL_VC_ID),
        screen::entry<SignUpFullNameViewController>(SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID),
        screen::entry<SignUpPasswordViewController>(SIGNUP_PASSWORD_STORYBOARD_NAME, SIGNUP_PASSWORD_STORYBOARD_ID),
        screen::entry<SignUpPhoneNumberSceneViewController>(SIGNUP_PHONENUMBER_STORYBOARD_ID, SIGNUP_PHONENUMBER_VC_ID),
        screen::entry<SignUpResendCodeSceneViewController>(SIGNUP_RESEND_CODE_STORYBOARD_ID, SIGNUP_RESEND_CODE_VC_ID),
        screen::entry<SignUpUserNameViewController>("SignUpUserName", "SignUpUserNameVCID"),
        screen::entry<SignUpZipCodeViewController>(SIGNUP_ZIPCODE_STORYBOARD_NAME, SIGNUP_ZIPCODE_STORYBOARD_ID),
        screen::entry<SignupSyncEmailCaptureViewController>(SIGNUP_SYNC_EMAILCAPTURE_STORYBOARD_NAME,
                                                            SIGNUP_SYNC_EMAILCAPTURE_STORYBOARD_ID),
        screen::entry<SignupSyncInboxDetailViewController>(SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_NAME,
                                                           SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_ID),
        screen::entry<SignupSyncInboxViewController>(SIGNUP_SYNC_INBOX_STORYBOARD_ID, SIGNUP_SYNC_INBOX_VC_ID,
                                                     {"SignupSyncInboxViewController"}),
        screen::entry<SupportDetailDestructiveViewController>(SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD,
                                                              SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD_ID),
        screen::entry<SupportDetailsViewController>(SUPPORT_DETAILS_STORYBOARD_ID, SUPPORT_DETAILS_STORYBOARD_ID),
        screen::entry<SupportViewController>(SUPPORT_STORYBOARD_ID, SUPPORT_VC_ID),
        screen::entry<UnsupportedEmailViewController>(UNSUPPORTED_EMAIL_STORYBOARD_NAME,
                                                      UNSUPPORTED_EMAIL_STORYBOARD_ID),
        screen::entry<UserLockViewController>(USER_LOCK_STORYBOARD_NAME, USER_LOCK_STORYBOARD_ID),
        screen::entry<ViewDataCategoryDetailsViewController>(VIEW_DATA_CATEGORY_CELL, VIEW_DATA_CATEGORY_CELL_ID),
        screen::entry<WelcomeViewController>(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID),
    };
    // The table is a function-local static, built on the first call and kept until the program
    // ends, so the reference stays valid and later calls cost no rebuild. Building it on demand
    // also means that constants from other files are read at that first call, not while this
    // file's own statics are being set up.
    return table;
}

// Makes no screens: the factory is handed over, not called, so a screen's construction waits until
// something asks for it. The scan screen shows the path: its line enters the SCANNING pair with
// its factory here, and getInstance() later instantiates by that same pair. Its viewDidLoad()
// likewise gets the inbox-sync screen through the SIGNUP_SYNC_INBOX pair, so these two lines
// depend on each other at run time although neither mentions the other.
void registerScenes() {
    for (const auto& line : sceneTable()) {
        // A pair that is already in the registry is left alone, whoever entered it. This makes a
        // repeated call harmless to the entries, and lets a registration made beforehand, such as
        // a substitute screen, take precedence over the table. It also means that of two table
        // lines with the same pair the first wins and the second is skipped without a message, so
        // a new line needs a pair of its own.
        if (!ui::Storyboard::contains(line.storyboard, line.identifier))
            ui::Storyboard::registerViewController(line.storyboard, line.identifier, line.factory);
        // Sits outside the check above, so it runs even for a line whose pair was already
        // registered, and again on a repeated call of registerScenes(). The step is optional, and
        // testing it first lets lines without one pass through.
        if (line.registerLinks) line.registerLinks();
    }
}
