#include "Kestrova/Scenes/FootprintDetail/SortTypeSectionTitle.h"

#include "Kestrova/Shared/Extensions/StringExtensions.h"
#include "Kestrova/Shared/Viz/VizUserAccountExtensions.h"
#include "Platform/Text/Text.h"
#include "Platform/Time/DateFormatter.h"

std::string sectionTitle(SortType sort, const viz::VizUserAccount& account, long long count) {
    switch (sort) {
    case SortType::az: return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_az", "A to Z");
    case SortType::category: {
        const auto category = corvaneDomainCategory(account);
        const std::string name = category ? platform::text::capitalized(title(*category)) : "";
        return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_category", "Financial (10)", name, count);
    }
    case SortType::brandCreation: {
        std::string date;
        if (account.createdDate()) {
            platform::DateFormatter formatter;
            formatter.setDateStyle(platform::DateFormatter::Style::longStyle);
            formatter.setTimeStyle(platform::DateFormatter::Style::none);
            formatter.setTimeZone(platform::TimeZone::current());
            date = formatter.string(*account.createdDate());
        }
        return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_brandcreation", "January 26, 2018 (10)",
                               date, count);
    }
    case SortType::privacyPolicy:
        if (account.hasPersonalData())
            return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_privacypolicy",
                                   "PRIVACY INFO Available (10)", count);
        return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_privacypolicy_none",
                               "PRIVACY INFO Not Available (20)", count);
    }
    return "";
}
