/*
 * Builds the rows of the settings list afresh on each call and keeps no state.
 * SettingsViewController chooses cells and routes by a section's type, and within the account and
 * support sections by row number, so the order of those rows must change together with its code.
 */
#include "Kestrova/Scenes/Settings/SettingsModels.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

std::vector<SettingSection> SettingScreenModel::getSettingScreenDetails() const {
    return {getAccountSection(), getSupportSection(), getOtherSection(), getSignOutSection()};
}

// Row 0 leads to login and security. Row 1 leads to the mailboxes and is the one that can carry
// the attention marker.
SettingSection SettingScreenModel::getAccountSection() const {
    return {localizedString("QK_Setting_Account_Section_Header", "ACCOUNT"),
            std::vector<SettingItem>{
                {localizedString("QK_Setting_Account_Section_Login_Item", "Login and Security")},
                {localizedString("QK_Setting_Account_Section_EmailAccounts_Item", "Email Accounts")},
            },
            SettingSectionType::accountSection};
}

// Row 0 opens the help list, row 1 starts the feedback mail.
SettingSection SettingScreenModel::getSupportSection() const {
    return {localizedString("QK_Setting_Support_Section_Header", "Support Section"),
            std::vector<SettingItem>{
                {localizedString("QK_Setting_Support_Section_FAQ_Item", "FAQ's")},
                {localizedString("QK_Setting_Support_Section_ProvideFeedback_Item", "Provide Feedback")},
            },
            SettingSectionType::supportSection};
}

// These rows are routed by their title, not their number, so their order is free.
SettingSection SettingScreenModel::getOtherSection() const {
    return {std::string(),
            std::vector<SettingItem>{
                {localizedString("QK_Setting_Other_Section_T&C_Item", "T&C's")},
                {localizedString("QK_Setting_Other_Section_PrivacyPolicy_Item", "Privacy Policy")},
                {localizedString("QK_Setting_Other_Section_OpenSource_Item", "Open Source")},
            },
            SettingSectionType::otherSection};
}

// The row's text becomes the caption of the sign-out button.
SettingSection SettingScreenModel::getSignOutSection() const {
    return {std::string(), std::vector<SettingItem>{{localizedString("QK_Sign_Out", "SIGN OUT")}},
            SettingSectionType::signOutSection};
}
