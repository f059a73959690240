#pragma once
// The settings list: four sections (account, support, legal documents, sign-out) with eight rows in all, their
// texts looked up in the string table when the list is built, so a list built after a change of language
// carries the new texts. The set of rows never changes at run time. Main thread only.

#include <optional>
#include <string>
#include <vector>

enum class SettingSectionType { accountSection, supportSection, otherSection, signOutSection };

struct SettingItem {
    std::optional<std::string> itemName;
    bool operator==(const SettingItem&) const = default;
};

struct SettingSection {
    std::optional<std::string> headerName;
    std::optional<std::vector<SettingItem>> settingItems;
    SettingSectionType sectionType = SettingSectionType::accountSection;
    bool operator==(const SettingSection&) const = default;
};

struct SettingScreenModel {
    // Account, support, other and sign-out, in this order.
    std::vector<SettingSection> getSettingScreenDetails() const;
    SettingSection getAccountSection() const;
    SettingSection getSupportSection() const;
    SettingSection getOtherSection() const;
    SettingSection getSignOutSection() const;
};
