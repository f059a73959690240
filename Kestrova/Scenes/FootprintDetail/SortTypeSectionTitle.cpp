/*
 * Turns a sort and one account into the header text of that account's section. The sort picks the
 * rule, and the account speaks for its whole section through its category, creation date or
 * personal-data flag. An account without the category or date its sort needs gives an empty
 * string.
 */
#include "Kestrova/Scenes/FootprintDetail/SortTypeSectionTitle.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"
#include "Platform/Text/Text.h"
#include "Platform/Time/DateFormatter.h"

std::string sectionTitle(SortType sort, const viz::VizUserAccount& account, long long count) {
    switch (sort) {
    case SortType::az: return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_az", "A to Z");
    case SortType::category: {
        // A section led by an account without a category has nothing to name it by: no header text at all.
        const auto category = corvaneDomainCategory(account);
        if (!category) return "";
        return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_category", "Financial (10)",
                               platform::text::capitalized(title(*category)), count);
    }
    case SortType::brandCreation: {
        if (!account.createdDate()) return "";
        // The day is taken in the current time zone, so an instant near midnight can read January
        // 26 in one zone and January 27 in another.
        platform::DateFormatter formatter;
        formatter.setDateStyle(platform::DateFormatter::Style::longStyle);
        formatter.setTimeStyle(platform::DateFormatter::Style::none);
        formatter.setTimeZone(platform::TimeZone::current());
        return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_brandcreation", "January 26, 2018 (10)",
                               formatter.string(*account.createdDate()), count);
    }
    case SortType::privacyPolicy:
        if (account.hasPersonalData())
            return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_privacypolicy",
                                   "PRIVACY INFO Available (10)", count);
        return localizedString("QK_FootprintDetailScreen_ListSectionHeader_Sort_privacypolicy_none",
                               "PRIVACY INFO Not Available (20)", count);
    }
    // Reached only by a value outside the four cases; with no default label, a compiler can warn
    // when a new sort is left out.
    return "";
}
