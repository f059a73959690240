/*
 * Defines compile-time values at global scope: inline lets many source files include them and
 * share one object per constant, and constexpr fixes both the pointer and the characters. The
 * texts are C strings, so == between two of them compares addresses; compare through std::string
 * or std::string_view. Storyboard names, scene identifiers, nib names and reuse identifiers all
 * have the type const char*, so the compiler cannot catch a swap. The suffix of a constant does
 * not settle which kind it holds, so read the value before picking one.
 */
#pragma once
// The app's global constants: keychain and user-defaults keys, notification names, storyboard names and
// identifiers, cell and nib names, analytics prefixes and fixed texts. Values only, set once, never changed.

// Keychain keys.
inline constexpr const char* ACCESS_TOKEN = "accessToken";
// The text is the lookup key in the keychain, so changing a value here leaves entries saved under
// the old one unread.
inline constexpr const char* REFRESH_TOKEN = "refreshToken";
inline constexpr const char* BIOMETRIC_USER_NAME = "biometricUserName";
inline constexpr const char* LOGGED_IN_USERNAME = "loggedInUsername";
// A key of its own beside accessToken and refreshToken: writing or deleting one of the three
// entries does not touch the other two.
inline constexpr const char* TOKENS = "tokens";
inline constexpr const char* CREDENTIALS = "credentials";
inline constexpr const char* USER_EMAIL_PROVIDER_DETAILS = "QKUserEmailProviderDetails";

// User-defaults keys that are not per user.
inline constexpr const char* MOCK_MESSAGING_PREFERENCE = "mock_messaging_preference";
// These defaults keys follow two spellings, snake case above and camel case here. Keep both as
// they stand, since a value saved under one spelling is not found under another.
inline constexpr const char* LOCAL_AUTH_ENABLED_KEY = "localAuthEnabled";

// The JSON media type of every service request.
inline constexpr const char* APP_JSON = "application/json";

// Notification names and their user-info key.
inline constexpr const char* IN_APP_NOTIFICATION = "In App Notification";
inline constexpr const char* TYPE = "type";
inline constexpr const char* CONNECTION_ERROR_ADDING_EMAIL = "ConnectionErrorDuringConnectedEmailScan";

// Analytics page names start with this, followed by the screen's path.
inline constexpr const char* APP_HEADER = "/Kestrova/App";

// Fixed texts.
inline constexpr const char* QK_APP_NAME = "Corvane Kestrova";
inline constexpr const char* SUPPORT_EMAIL_SUBJECT = "FAQ - Other";
// This and PERIOD_CHARACTER are texts of one character plus the terminating null, not char values.
// Pass them where a string is expected; a comparison with a char needs element 0.
inline constexpr const char* AT_CHARACTER = "@";
inline constexpr const char* PERIOD_CHARACTER = ".";
// Spelled with a capital A in the middle, so a case-sensitive comparison with "Reauthenticate"
// fails.
inline constexpr const char* CONNECTED_EMAIL_STATUS_REAUTHENTICATE = "ReAuthenticate";
// Sorting these three keys as text gives Older, Today, Yesterday, which is not the order of time.
// A container ordered by key therefore needs a separate order to show the newest first.
inline constexpr const char* ACTIVITY_HOME_TODAY_SECTION_KEY = "Today";
inline constexpr const char* ACTIVITY_HOME_YESTERDAY_SECTION_KEY = "Yesterday";
inline constexpr const char* ACTIVITY_HOME_OLDER_SECTION_KEY = "Older";
// The action text is "create", although the constant's name speaks of an update, so go by the
// value when matching a request to this constant.
inline constexpr const char* UPDATE_USER_REQUEST_ACTION = "create";
inline constexpr const char* UPDATE_USER_REQUEST_PROVIDER_CODE = "CyberScout";
inline constexpr const char* UPDATE_USER_REQUEST_SERVICE_TYPE_ID = "CallCenter";
// The template texts hold a space and count from 1, while the card images below count from 0:
// trackCard0, trackCard1, trackCard2. A number from one series is off by one in the other.
inline constexpr const char* LEARNING_CENTER_TRACK_TEMPLATE1 = "Template 1";
inline constexpr const char* LEARNING_CENTER_TRACK_TEMPLATE2 = "Template 2";
inline constexpr const char* NAV_BAR_BACK_ARROW_IMAGE = "backArrow";
inline constexpr const char* LEARNING_CENTER_TRACK_CARD0_IMAGE_NAME = "trackCard0";
inline constexpr const char* LEARNING_CENTER_TRACK_CARD1_IMAGE_NAME = "trackCard1";
inline constexpr const char* LEARNING_CENTER_TRACK_CARD2_IMAGE_NAME = "trackCard2";
// Equal in text to LEARNING_CENTER_HOME_STORYBOARD_ID but a separate constant, so changing one of
// them leaves the other as it was.
inline constexpr const char* LEARNING_CENTER_HOME_NAV_BAR_ACCESS_ID = "LearningCenterHome";

// Content files in the app package: names and types.
inline constexpr const char* TOPICS_AND_BEST_PRACTICES_JSON = "TopicsAndBestPractices";
// The type is given without a dot, so joining name and type by hand needs one:
// TopicsAndBestPractices, a dot, json.
inline constexpr const char* TOPICS_AND_BEST_PRACTICES_FILETYPE = "json";
inline constexpr const char* LEARNING_CENTER_JSON_NAME = "LearningCenter";
inline constexpr const char* LEARNING_CENTER_FILETYPE = "json";
// Neither of these two names includes an extension, and no type constant is paired with them here,
// so the caller has to supply it where a full file name is needed.
inline constexpr const char* FORCE_UPDATE_CURRENT_JSON_FILE = "NoForceUpdate";
inline constexpr const char* FORCE_UPDATE_REQUIRED_JSON_FILE = "ForceUpdateRequired";

// Web sign-in pages of providers without an app sign-in.
inline constexpr const char* AOL_EMAIL_LOGIN_URL = "https://mail.aol.com/";
inline constexpr const char* YAHOO_EMAIL_LOGIN_URL = "https://login.yahoo.com/m";

// Scan-status requests are this many seconds apart.
inline constexpr int STATUS_TIME_INTERVAL = 10;

// Support and legal addresses.
inline constexpr const char* SUPPORT_EMAIL_ADDRESS = "support@kestrova.app";
// The three legal addresses are spelled in full, not built from a shared base, so a move to
// another host or folder means changing each one.
inline constexpr const char* TERMS_CONDITIONS_DIRECT_URL = "https://www.kestrova.app/legal/terms";
inline constexpr const char* PRIVACY_POLICY_DIRECT_URL = "https://www.kestrova.app/legal/privacy";
inline constexpr const char* OPEN_SOURCE_DIRECT_URL = "https://www.kestrova.app/legal/open-source";

// Storyboard names and scene identifiers.
inline constexpr const char* ACCOUNTS_PRIVACY_POLICY_STORYBOARD_ID = "AccountsPrivacyPolicyViewControllerID";
// In this pair the _ID constant holds the scene identifier and the _NAME constant the storyboard's
// own name.
inline constexpr const char* ACCOUNTS_PRIVACY_POLICY_STORYBOARD_NAME = "AccountsPrivacyPolicy";
inline constexpr const char* ACCOUNT_DETAIL_PAGE_CONTENT_ID = "AccountDetailPageContentViewController";
inline constexpr const char* ACCOUNT_DETAIL_STORYBOARD_ID = "AccountDetailsViewControllerID";
inline constexpr const char* ACCOUNT_DETAIL_STORYBOARD_NAME = "AccountDetails";
// Here the scheme shifts: the _STORYBOARD_ID constant holds the storyboard's name and the _VC_ID
// constant the scene. Where a matching _STORYBOARD_NAME exists, by contrast, _STORYBOARD_ID is the
// scene.
inline constexpr const char* ACCOUNT_LEARN_MORE_STORYBOARD_ID = "AccountLearnMore";
inline constexpr const char* ACCOUNT_LEARN_MORE_VC_ID = "AccountLearnMoreVCID";
inline constexpr const char* ACTIVITY_HOME_STORYBOARD_ID = "ActivityHomeID";
inline constexpr const char* ACTIVITY_HOME_STORYBOARD_NAME = "ActivityHome";
inline constexpr const char* ADDITIONAL_EMAIL_STORYBOARD_ID = "AdditionalEmailSceneViewControllerID";
inline constexpr const char* ADDITIONAL_EMAIL_STORYBOARD_NAME = "AdditionalEmail";
inline constexpr const char* BREACH_ALERTS_HOME_STORYBOARD_ID = "BreachAlertsHomeVCID";
inline constexpr const char* BREACH_ALERTS_HOME_STORYBOARD_NAME = "BreachAlertsHome";
// This storyboard name begins with the whole text of CONNECTED_EMAIL_STORYBOARD_ID,
// "ConnectedEmail", so match these names for equality and not by prefix.
inline constexpr const char* CONNECTED_EMAIL_ADD_NEW_EMAIL_STORYBOARD_ID = "ConnectedEmailAddNewEmail";
inline constexpr const char* CONNECTED_EMAIL_ADD_NEW_EMAIL_VC_ID = "ConnectedEmailAddNewEmailViewController";
inline constexpr const char* CONNECTED_EMAIL_STORYBOARD_ID = "ConnectedEmail";
inline constexpr const char* CONNECTED_EMAIL_VC_ID = "ConnectedEmailViewController";
inline constexpr const char* CUSTOM_ACTION_SHEET_CONTROLLER_ID = "CustomActionSheetController";
inline constexpr const char* EMAILLOGIN_STORYBOARD_ID = "EmailLogin";
inline constexpr const char* EMAIL_LOGIN_IMAP_WEB_VC_ID = "EmailLoginWebViewViewControllerID";
// Another suffix: plain _STORYBOARD holds the storyboard's name. For the password screen the scene
// is in _VIEWCONTROLLER_ID, for the user name screen below it is in _STORYBOARD_ID.
inline constexpr const char* FORGOT_PASSWORD_VALIDATE_USER_STORYBOARD = "ForgotPasswordValidateUser";
inline constexpr const char* FORGOT_PASSWORD_VALIDATE_USER_VIEWCONTROLLER_ID =
    "ForgotPasswordValidateUserViewController";
inline constexpr const char* FORGOT_USERNAME_STORYBOARD = "ForgotUserName";
inline constexpr const char* FORGOT_USERNAME_STORYBOARD_ID = "ForgotUserNameViewControllerID";
inline constexpr const char* IMAP_INSTRUCTION_VC_ID = "IMAPInstructionVCId";
inline constexpr const char* IMAP_LOGIN_STORYBOARD_ID = "IMAPLogin";
// Identifiers are matched with case: this one has Imap and VCId, while the storyboard name above
// has IMAP. Retyping it by analogy with other entries gives an identifier that is not found.
inline constexpr const char* IMAP_LOGIN_VC_ID = "ImapVCId";
inline constexpr const char* LEARNING_CENTER_HOME_STORYBOARD_ID = "LearningCenterHome";
inline constexpr const char* LEARNING_CENTER_HOME_VIEWCONTROLLER_ID = "LearningCenterHomeViewController";
// For the track screens the storyboard name is in _STORYBOARD_NAME but the scene is in _VC_ID, a
// mix of the two pairings used above.
inline constexpr const char* LEARNING_CENTER_TRACK_STORYBOARD_NAME = "LearningCenterTrack";
inline constexpr const char* LEARNING_CENTER_TRACK_VC_ID = "LearningCenterTrackVC";
inline constexpr const char* LEARNING_CENTER_TRACK_DETAILS_STORYBOARD_NAME = "LearningCenterTrackDetails";
inline constexpr const char* LEARNING_CENTER_TRACK_DETAILS_VC_ID = "LearningCenterTrackDetailsViewController";
inline constexpr const char* LEGAL_STORYBOARD_ID = "Legal";
inline constexpr const char* LEGAL_VC_ID = "LegalVCId";
inline constexpr const char* LOGIN_AND_SECURITY_STORYBOARD_ID = "LoginAndSecurity";
inline constexpr const char* LOGIN_AND_SECURITY_VC_ID = "LoginAndSecurityViewControllerID";
inline constexpr const char* LOGIN_STORYBOARD_ID = "Login";
inline constexpr const char* LOGIN_VC_ID = "LoginViewController";
// The value has the form of a controller's name and no companion constant stands beside it, so
// check the storyboard itself before using this as a file name.
inline constexpr const char* MAINTABBAR_STORYBOARD_ID = "MainTabBarViewController";
inline constexpr const char* NEED_HELP_LOGIN_VIEWCONTROLLER_ID = "NeedHelpLogin";
inline constexpr const char* NEW_PASSWORD_STORYBOARD_ID = "NewPasswordViewControllerID";
inline constexpr const char* NEW_PASSWORD_STORYBOARD_NAME = "NewPassword";
inline constexpr const char* NOTIFICATION_INFO_STORYBOARD_ID = "NotificationInfo";
inline constexpr const char* NOTIFICATION_INFO_VC_ID = "NotificationInfoViewID";
inline constexpr const char* PREMIUM_STORYBOARD_ID = "PremiumViewControllerID";
inline constexpr const char* PREMIUM_STORYBOARD_NAME = "Premium";
inline constexpr const char* PREMIUM_TERMS_AND_CONDITION_STORYBOARD_ID = "PremiumTermsAndConditionViewControllerID";
inline constexpr const char* PREMIUM_TERMS_AND_CONDITION_STORYBOARD_NAME = "PremiumTermsAndCondition";
inline constexpr const char* PREMIUM_USER_WELCOME_STORYBOARD_ID = "PremiumUserWelcomeID";
inline constexpr const char* PREMIUM_USER_WELCOME_STORYBOARD_NAME = "PremiumUserWelcome";
inline constexpr const char* PRIVACY_POLICY_STORYBOARD_ID = "PrivacyPolicyViewControllerID";
// The storyboard name keeps the ViewController ending here, so it differs from the scene
// identifier just by the final ID. It does not follow AccountsPrivacyPolicy, whose storyboard name
// has no such ending.
inline constexpr const char* PRIVACY_POLICY_STORYBOARD_NAME = "PrivacyPolicyViewController";
inline constexpr const char* SCANNING_STORYBOARD_ID = "ScanningSceneViewControllerID";
inline constexpr const char* SCANNING_STORYBOARD_NAME = "Scanning";
inline constexpr const char* SETTINGS_STORYBOARD_NAME = "Settings";
inline constexpr const char* SETTING_VC_ID = "SettingsVCId";
inline constexpr const char* SIGNUP_EMAIL_STORYBOARD_ID = "SignUpEmail";
inline constexpr const char* SIGNUP_EMAIL_VC_ID = "SignUpEmailVCID";
inline constexpr const char* SIGNUP_FULLNAME_STORYBOARD_ID = "SignUpFullName";
inline constexpr const char* SIGNUP_FULLNAME_VC_ID = "SignUpFullNameVCID";
// Despite the word Storyboard in its text, this is the scene identifier; the storyboard to load is
// SIGNUP_PASSWORD_STORYBOARD_NAME. The zip code pair below is built the same way.
inline constexpr const char* SIGNUP_PASSWORD_STORYBOARD_ID = "SignUpPasswordStoryboardID";
inline constexpr const char* SIGNUP_PASSWORD_STORYBOARD_NAME = "SignUpPassword";
inline constexpr const char* SIGNUP_PHONENUMBER_STORYBOARD_ID = "SignUpPhoneNumber";
inline constexpr const char* SIGNUP_PHONENUMBER_VC_ID = "SignUpPhoneNumberVC";
inline constexpr const char* SIGNUP_RESEND_CODE_STORYBOARD_ID = "SignUpResendCode";
inline constexpr const char* SIGNUP_RESEND_CODE_VC_ID = "SignUpResendCodeVC";
// From here the texts change from SignUp to Signup, with a small u, for the sync screens; the zip
// code texts go back to SignUp. Case matters in the lookup.
inline constexpr const char* SIGNUP_SYNC_EMAILCAPTURE_STORYBOARD_ID = "SignupSyncEmailCaptureVCID";
inline constexpr const char* SIGNUP_SYNC_EMAILCAPTURE_STORYBOARD_NAME = "SignupSyncEmailCapture";
inline constexpr const char* SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_ID = "SignupSyncInboxDetailVCID";
inline constexpr const char* SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_NAME = "SignupSyncInboxDetail";
// Holds the storyboard's name, unlike SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_ID above, which holds a
// scene identifier. The scene of this screen is in the next constant.
inline constexpr const char* SIGNUP_SYNC_INBOX_STORYBOARD_ID = "SignupSyncInbox";
inline constexpr const char* SIGNUP_SYNC_INBOX_VC_ID = "SignupSyncInboxViewControllerID";
inline constexpr const char* SIGNUP_ZIPCODE_STORYBOARD_ID = "SignUpZipCodeStoryboardID";
inline constexpr const char* SIGNUP_ZIPCODE_STORYBOARD_NAME = "SignUpZipCode";
// The text has Detail in the singular although the constant says DETAILS;
// SUPPORT_DETAILS_STORYBOARD_ID below has the plural in its value.
inline constexpr const char* SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD = "SupportDetailDestructive";
inline constexpr const char* SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD_ID = "SupportDetailDestructiveViewController";
inline constexpr const char* SUPPORT_DETAILS_STORYBOARD_ID = "SupportDetails";
inline constexpr const char* SUPPORT_STORYBOARD_ID = "Support";
inline constexpr const char* SUPPORT_VC_ID = "SupportViewControllerId";
inline constexpr const char* UNSUPPORTED_EMAIL_STORYBOARD_ID = "UnsupportedEmailViewControllerID";
inline constexpr const char* UNSUPPORTED_EMAIL_STORYBOARD_NAME = "UnsupportedEmail";
inline constexpr const char* USER_LOCK_STORYBOARD_ID = "UserLockStoryBoardId";
inline constexpr const char* USER_LOCK_STORYBOARD_NAME = "UserLock";
inline constexpr const char* WELCOME_STORYBOARD_ID = "WelcomeViewControllerID";
inline constexpr const char* WELCOME_STORYBOARD_NAME = "Welcome";

// Cell, nib and header-view names and reuse identifiers.
inline constexpr const char* ACCOUNT_ACTIONS_HEADER_CELL = "AccountActionsHeaderCell";
// In pairs like this one the plain constant names the nib, and the _ID constant is the reuse
// identifier. Registering and dequeuing must use the same identifier, or the table has no cell to
// give for it.
inline constexpr const char* ACCOUNT_ACTIONS_HEADER_CELL_ID = "AccountActionsHeaderCellID";
inline constexpr const char* ACCOUNT_CATEGORY_COLLECTION_CELL = "AccountCategoryCollectionViewCell";
inline constexpr const char* ACCOUNT_DETAILS_FORTIFY_FOOTPRINT_CELL = "AccountDetailsFortifyFootprintCell";
inline constexpr const char* ACCOUNT_DETAILS_FORTIFY_FOOTPRINT_CELL_ID = "AccountDetailsFortifyFootprintCellID";
// One letter separates this text from that of ACCOUNT_DETAIL_HEADER_TABLE_VIEW_CELL:
// AccountDetailsHeaderTableViewCell against AccountDetailHeaderTableViewCell. They are different
// names, and the compiler accepts either in place of the other.
inline constexpr const char* ACCOUNT_DETAILS_HEADER_TABLEVIEW_CELL = "AccountDetailsHeaderTableViewCell";
inline constexpr const char* ACCOUNT_DETAILS_HEADER_TABLEVIEW_CELL_ID = "AccountDetailsHeaderTableViewCellID";
inline constexpr const char* ACCOUNT_DETAIL_HEADER_TABLE_VIEW_CELL = "AccountDetailHeaderTableViewCell";
inline constexpr const char* ACCOUNT_HEADER_CELL = "AccountHeaderCell";
inline constexpr const char* ACCOUNT_HEADER_CELL_ID = "AccountHeaderCellID";
inline constexpr const char* ACCOUNT_LEARNMORE_ACTION_CELL = "AccountLearnMoreActionsCell";
inline constexpr const char* ACCOUNT_LEARNMORE_ACTION_CELL_ID = "AccountLearnMoreActionsCellID";
// The identifier with the matching text stands far below in RELATED_ACCOUNTS_CELL_ID, since the
// list runs roughly by constant name and the two prefixes differ.
inline constexpr const char* ACCOUNT_RELATED_ACCOUNTS_CELL = "RelatedAccountsTableViewCell";
inline constexpr const char* ACTIVITY_HOME_NOBREACH_CELL = "NoBreachesTableViewCell";
inline constexpr const char* ACTIVITY_HOME_NOBREACH_CELL_ID = "NoBreachesTableViewCellID";
inline constexpr const char* ACTIVITY_HOME_SYNC_CELL = "SyncTableViewCell";
inline constexpr const char* ACTIVITY_HOME_SYNC_CELL_ID = "SyncTableViewCellID";
inline constexpr const char* ACTIVITY_HOME_TIP_CELL = "TipTableViewCell";
inline constexpr const char* ACTIVITY_HOME_TIP_CELL_ID = "TipTableViewCellID";
inline constexpr const char* ALERTS_HOME_CHANGE_PASSWORD_CELL_ID = "AlertsHomeChangePasswordCell";
inline constexpr const char* ALERTS_PREMIUM_CALL_CELL = "AlertsPremiumCallCell";
// Starts with a small a, unlike the nib name above, so nib name plus ID does not give this
// identifier.
inline constexpr const char* ALERTS_PREMIUM_CALL_CELL_ID = "alertsPremiumCallCellID";
inline constexpr const char* BREACH_CELL_ID = "BreachTableViewCellID";
// Here _NIB_ID marks the nib's name, not a reuse identifier; BREACH_CELL_ID above is the one to
// dequeue with.
inline constexpr const char* BREACH_CELL_NIB_ID = "BreachTableViewCell";
inline constexpr const char* BREACH_DETAILS_CELL = "BreachDetailsCell";
inline constexpr const char* BREACH_DETAILS_CELL_ID = "BreachDetailsCellID";
inline constexpr const char* BREACH_HEADER_CELL = "BreachHeaderCell";
inline constexpr const char* BREACH_HEADER_CELL_ID = "BreachHeaderCellID";
inline constexpr const char* BREACH_HEADER_DETAILS_VIEW = "BreachDetailsHeaderView";
inline constexpr const char* BREACH_HEADER_TITLE_VIEW = "BreachTitleHeaderView";
inline constexpr const char* BUTTON_CELL = "ButtonTableViewCell";
inline constexpr const char* BUTTON_CELL_ID = "ButtonTableViewCellID";
inline constexpr const char* CATEGORY_COLLECTION_CELL_ID = "CategoryCollectionID";
inline constexpr const char* COLLECTED_DATA_CELL = "CollectedDataCell";
inline constexpr const char* COLLECTED_DATA_CELL_ID = "CollectedDataCellID";
inline constexpr const char* CONNECTED_EMAIL_ADD_NEW_CELL = "AddNewEmailCell";
inline constexpr const char* CONNECTED_EMAIL_ADD_NEW_CELL_ID = "AddNewEmailCellID";
// Close to CONNECTED_EMAIL_ADD_NEW_CELL_ID but a different identifier: AddNewEmailTableViewCellID
// here, AddNewEmailCellID there. A mix-up compiles and shows up when the cell is requested.
inline constexpr const char* CONNECTED_EMAIL_ADD_NEW_EMAIL_CELL_ID = "AddNewEmailTableViewCellID";
// The identifier is not the nib name plus ID: the nib name has the word Label, this text does not.
inline constexpr const char* CONNECTED_EMAIL_BOTTOMCELL_ID = "ConnectedEmailsBottomCellID";
inline constexpr const char* CONNECTED_EMAIL_BOTTOM_CELL = "ConnectedEmailsBottomLabelCell";
inline constexpr const char* CONNECTED_EMAIL_CELL = "ConnectedEmailCell";
inline constexpr const char* CONNECTED_EMAIL_CELL_ID = "ConnectedEmailCellID";
inline constexpr const char* CONNECTED_EMAIL_SPINNER_CELL = "ConnectedEmailSpinnerCell";
inline constexpr const char* CONNECTED_EMAIL_SPINNER_CELL_ID = "ConnectedEmailSpinnerCellID";
inline constexpr const char* CUSTOM_ACTION_SHEET = "CustomActionSheet";
inline constexpr const char* FREE_TAVI_COMPONENT_CELL = "FreeTaviComponentTableViewCell";
inline constexpr const char* FREE_TAVI_COMPONENT_CELL_ID = "freeTaviComponentCell";
inline constexpr const char* LEARNING_CENTER_COMMON_QUESTIONS_HEADER_CELL = "CommonQuestionsHeaderTableViewCell";
inline constexpr const char* LEARNING_CENTER_COMMON_QUESTIONS_HEADER_CELL_ID = "CommonQuestionsHeaderTableViewCellID";
inline constexpr const char* LEARNING_CENTER_COMMON_QUESTIONS_LIST_CELL = "CommonQuestionsListTableViewCell";
inline constexpr const char* LEARNING_CENTER_COMMON_QUESTIONS_LIST_CELL_ID = "CommonQuestionsListTableViewCellID";
inline constexpr const char* LEARNING_CENTER_RETRY_FOOTER_VIEW_CELL = "LearningCenterRetryFooterView";
inline constexpr const char* LEARNING_CENTER_RETRY_FOOTER_VIEW_ID = "LearningCenterRetryFooterViewID";
inline constexpr const char* LEARNING_CENTER_SUBTRACK_CELL_ID = "LearningCenterSubtrackCellID";
// The suffix _XIB marks the nib name here and for the big topic cell, where many other cells have
// no suffix for it.
inline constexpr const char* LEARNING_CENTER_SUBTRACK_CELL_XIB = "LearningCenterSubtrackCell";
inline constexpr const char* LEARNING_CENTER_TRACKCARDS_CELL = "LearningCenterTrackCardsTableViewCell";
inline constexpr const char* LEARNING_CENTER_TRACKCARDS_CELL_ID = "LearningCenterTrackCardsTableViewCellID";
// The nib name is general, HeadingTableViewCell, while the identifier below is specific to the
// track topic, so neither can be derived from the other.
inline constexpr const char* LEARNING_CENTER_TRACK_DETAIL_HEADER_CELL = "HeadingTableViewCell";
inline constexpr const char* LEARNING_CENTER_TRACK_DETAIL_HEADER_CELL_ID = "LearningCenterTrackTopicHeaderCell";
inline constexpr const char* LEARNING_CENTER_TRACK_DETAIL_UP_NEXT_TOPIC_CELL = "UpNextTopicTableViewCell";
inline constexpr const char* LEARNING_CENTER_TRACK_DETAIL_UP_NEXT_TOPIC_CELL_ID = "UpNextTopicCell";
inline constexpr const char* LEARNING_CENTER_TRACK_TOPIC_CELL_BIG_ID = "LearningCenterTrackTopicCellBigID";
inline constexpr const char* LEARNING_CENTER_TRACK_TOPIC_CELL_BIG_XIB = "LearningCenterTrackTopicCellBig";
inline constexpr const char* LEARNING_CENTER_TRACK_TOPIC_SNIPPETS_CELL = "LearningCenterTrackTopicSnippetsCell";
inline constexpr const char* LEARNING_CENTER_TRACK_TOPIC_SNIPPETS_CELL_ID = "LearningCenterTrackTopicSnippetsCellID";
inline constexpr const char* LOGIN_AND_SECURITY_CONTACT_EMAIL_CELL = "ContactEmailTableViewCell";
inline constexpr const char* LOGIN_AND_SECURITY_CONTACT_EMAIL_CELL_ID = "ContactEmailTableViewCellID";
inline constexpr const char* LOGIN_AND_SECURITY_FOOTER_CELL_ID = "LoginAndSecurityFooterCellID";
inline constexpr const char* LOGIN_AND_SECURITY_INFO_CELL = "LoginAndSecurityInfoCell";
inline constexpr const char* LOGIN_AND_SECURITY_INFO_CELL_ID = "LoginAndSecurityInfoCellID";
inline constexpr const char* NO_PRIVACY_INFO_TABLE_VIEW_CELL = "NoPrivacyInfoTableViewCell";
inline constexpr const char* NO_PRIVACY_POLICY_SUMMARY_CELL = "NoPrivacyPolicySummaryCell";
inline constexpr const char* NO_PRIVACY_POLICY_SUMMARY_CELL_ID = "NoPrivacyPolicySummaryCellID";
inline constexpr const char* OTHER_TRACKS_CELL = "OtherTracksCell";
inline constexpr const char* OTHER_TRACKS_CELL_ID = "OtherTracksCellID";
inline constexpr const char* POLICY_HEADER_CATEGORY_TABLE_VIEW_CELL = "PolicyHeaderCategoryTableViewCell";
inline constexpr const char* POLICY_INFO_HEADER_TABLE_VIEW_CELL = "PolicyInfoHeaderTableViewCell";
inline constexpr const char* PREMIUM_SUPPORT_TOPIC_LIST_CELL_ID = "TopicListTableViewCellID";
inline constexpr const char* PREMIUM_SUPPORT_TOPIC_LIST_CELL_NIB_ID = "TopicListTableViewCell";
inline constexpr const char* PREMIUM_TAVI_COMPONENT_CELL = "PremiumTaviComponentTableViewCell";
inline constexpr const char* PREMIUM_USER_CAROUSEL_NAME = "PremiumCarouselView";
inline constexpr const char* PRIVACY_CATEGORY_CONTENT_TABLE_VIEW_CELL = "PrivacyCategoryContentTableViewCell";
inline constexpr const char* PRIVACY_POLICY_HEADER_CELL = "PrivacyPolicyHeaderCell";
inline constexpr const char* PRIVACY_POLICY_HEADER_CELLID = "PrivacyPolicyHeaderCellID";
// PARTONE maps to the InBrief texts and PARTTWO to the PartTwo texts, so the two parts do not
// follow one pattern. Their identifier constants also write CELLID without the underscore.
inline constexpr const char* PRIVACY_POLICY_PARTONE_CELL = "PrivacyPolicyInBriefCell";
inline constexpr const char* PRIVACY_POLICY_PARTONE_CELLID = "PrivacyPolicyInBriefCellID";
inline constexpr const char* PRIVACY_POLICY_PARTTWO_CELL = "PrivacyPolicyPartTwoCell";
inline constexpr const char* PRIVACY_POLICY_PARTTWO_CELLID = "PrivacyPolicyPartTwoCellID";
inline constexpr const char* QK_TABLE_SECTION_HEADER_VIEW_NIB_ID = "QKLabelViewSectionHeader";
inline constexpr const char* RELATED_ACCOUNTS_CELL_ID = "RelatedAccountsTableViewCellId";
inline constexpr const char* RELATED_ACCOUNTS_DETAILS_TABLEVIEW_CELL = "RelatedAccountsDetailsTableViewCell";
inline constexpr const char* RELATED_ACCOUNTS_DETAILS_TABLEVIEW_CELL_ID = "RelatedAccountsDetailsTableViewCellID";
inline constexpr const char* RELATED_ACCOUNTS_HEADER_TABLEVIEW_CELL = "RelatedAccountsHeaderTableViewCell";
inline constexpr const char* RELATED_ACCOUNTS_HEADER_TABLEVIEW_CELL_ID = "RelatedAccountsHeaderTableViewCellID";
inline constexpr const char* SECTION_HEADER_TITLE_ID = "SectionTitleHeaderView";
inline constexpr const char* SETTING_ITEM_CELL_ID = "SettingsItemTableViewCellId";
inline constexpr const char* SETTING_TITLE_CELL_ID = "SettingsTitleCellId";
// By their texts these two are a scene identifier and its storyboard name, not a cell, so they
// pair up like the entries of the storyboard section.
inline constexpr const char* SIGNUP_CODE_VERIFICATION_ID = "SignUpCodeVerificationViewControllerID";
inline constexpr const char* SIGNUP_CODE_VERIFICATION_NAME = "SignUpCodeVerification";
inline constexpr const char* SIGNUP_RESEND_CODE_CELL_ID = "SignUpResendCodeCell";
inline constexpr const char* SUBSCRIBE_PREMIUM_CELL_ID = "SubscribePremiumCell";
inline constexpr const char* SUPPORT_CELL_ID = "SupportCellId";
inline constexpr const char* VIEW_CATEGORY_DATA_CELL = "ViewCategoryDataCell";
inline constexpr const char* VIEW_CATEGORY_DATA_CELL_ID = "ViewCategoryDataCellId";
// DATA_CATEGORY here and CATEGORY_DATA in the pair above are different entries with the words
// swapped. The _ID value of this pair ends in ViewControllerID, so it has the form of a scene
// identifier, not of a reuse identifier.
inline constexpr const char* VIEW_DATA_CATEGORY_CELL = "ViewDataCategoryDetails";
inline constexpr const char* VIEW_DATA_CATEGORY_CELL_ID = "ViewDataCategoryDetailsViewControllerID";

// The mail-provider word the app knows besides the fixed ones (a Microsoft consumer domain).
inline constexpr const char* CONFIGURED_EMAIL_DOMAIN_WORD = "msn";
