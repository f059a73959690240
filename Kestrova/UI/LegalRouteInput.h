#pragma once
// What a route hands the legal-document screen before pushing it: the title of the settings row whose document
// it shows (the terms and conditions for the looked-up "QK_Setting_Other_Section_T&C_Item"). The legal screen
// implements it; openers find that screen through the storyboard registry.

#include <optional>
#include <string>

class LegalRouteInput {
public:
    virtual ~LegalRouteInput() = default;
    virtual void setLegalTitle(const std::optional<std::string>& legalTitle) = 0;
};
