/*
 * Turns a sort type into its title, its ordering predicate and its grouping through three parallel
 * switches, so a new sort type needs a case in each. A caller sorts the accounts with the
 * predicate first and then hands the sorted list to the grouping of the same sort type, which cuts
 * it into sections. The three keyed groupings share groupByKey. The day order and the day grouping
 * both go through dayText, so they agree on what counts as one day.
 */
#include "Kestrova/UI/Viz/SortType.h"

#include <optional>

#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"
#include "Platform/Text/Text.h"
#include "Platform/Time/DateFormatter.h"

namespace {

// The function-local static is built on the first call, and only once even when several threads
// make that call together.
const platform::DateFormatter& dateComparisonFormatting() {
    // The time zone is read once: a change while the app runs keeps the old days.
    static const platform::DateFormatter formatter("yyyMMdd", platform::Locale::current(),
                                                   platform::TimeZone::current());
    return formatter;
}

// Plain code-point comparison of the canonical forms, no locale.
bool textBefore(const std::string& lhs, const std::string& rhs) {
    return platform::text::compareCanonically(lhs, rhs) < 0;
}

// Walks the list once and starts a section whenever the key differs from the last one seen. Rows
// count from 0 within each section: the keys A, A, none, B give (row 0, section 0), (1, 0), (2, 0)
// and (0, 1), in two groups. `initial` matters only when the first account has no key.
template <typename Key, typename KeyOf>
IndexPathGroups groupByKey(const std::vector<viz::VizUserAccount>& accounts, Key initial, KeyOf keyOf) {
    Key current = initial;
    if (!accounts.empty()) {
        // Starting from the first account's own key keeps that account from counting as a change,
        // which would push an empty group and number the first section 1.
        if (auto first = keyOf(accounts.front())) current = *first;
    }
    std::int64_t section = 0;
    std::int64_t row = 0;
    std::vector<viz::IndexPath> building;
    IndexPathGroups groups;
    for (const auto& account : accounts) {
        if (auto key = keyOf(account); key && *key != current) {
            ++section;
            current = *key;
            row = 0;
            groups.push_back(std::move(building));
            // A moved-from vector is valid but its content is unspecified; clearing it makes it
            // surely empty.
            building.clear();
        }
        building.push_back(viz::IndexPath::make(row, section));
        ++row;
    }
    if (!building.empty()) groups.push_back(std::move(building));
    // An empty list still gives one empty group, the same as groupAz returns for it.
    if (groups.empty()) groups.emplace_back();
    return groups;
}

}  // namespace

// Year, month and day follow each other in that order, so plain text order is day order: 20240131
// stands before 20240201.
std::string dayText(const platform::Date& date) { return dateComparisonFormatting().string(date); }

std::string description(SortType sort) {
    switch (sort) {
    case SortType::az: return localizedString("QK_FootprintDetailScreen_Header_Sort_az", "A-Z");
    case SortType::category: return localizedString("QK_FootprintDetailScreen_Header_Sort_category", "Category");
    case SortType::brandCreation:
        return localizedString("QK_FootprintDetailScreen_Header_Sort_brandcreation", "Date Discovered");
    case SortType::privacyPolicy:
        return localizedString("QK_FootprintDetailScreen_Header_Sort_privacypolicy", "Privacy Policy");
    }
    return {};
}

SortPredicate sortFunction(SortType sort) {
    switch (sort) {
    case SortType::az: return sortAz;
    case SortType::category: return sortCategory;
    case SortType::brandCreation: return sortBrandCreation;
    case SortType::privacyPolicy: return sortPrivacyPolicy;
    }
    return sortAz;
}

GroupFunction groupFunction(SortType sort) {
    switch (sort) {
    case SortType::az: return groupAz;
    case SortType::category: return groupCategory;
    case SortType::brandCreation: return groupBrandCreation;
    case SortType::privacyPolicy: return groupPrivacyPolicy;
    }
    return groupAz;
}

bool sortAz(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs) {
    if (!lhs.name() || !rhs.name()) return true;
    // Lowercasing both sides makes the order ignore case: "apple" stands before "Banana", although
    // a capital B has the lower code point.
    return textBefore(platform::text::lowercased(*lhs.name()), platform::text::lowercased(*rhs.name()));
}

bool sortCategory(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs) {
    auto left = corvaneDomainCategory(lhs);
    auto right = corvaneDomainCategory(rhs);
    if (!left || !right) return sortAz(lhs, rhs);
    const int order = compare(*left, *right);
    if (order == 0) return sortAz(lhs, rhs);
    return order < 0;
}

bool sortBrandCreation(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs) {
    if (!lhs.createdDate() || !rhs.createdDate()) return sortAz(lhs, rhs);
    const auto left = dayText(*lhs.createdDate());
    const auto right = dayText(*rhs.createdDate());
    // Two dates on the same day tie even when their times differ, so the name decides within a
    // day.
    if (platform::text::compareCanonically(left, right) == 0) return sortAz(lhs, rhs);
    // The later day first.
    return textBefore(right, left);
}

bool sortPrivacyPolicy(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs) {
    if (lhs.hasPersonalData() == rhs.hasPersonalData()) return sortAz(lhs, rhs);
    // Just one of the two has personal data here, and that one goes first.
    return lhs.hasPersonalData();
}

IndexPathGroups groupAz(const std::vector<viz::VizUserAccount>& accounts) {
    std::vector<viz::IndexPath> group;
    for (std::size_t row = 0; row < accounts.size(); ++row) {
        group.push_back(viz::IndexPath::make(static_cast<std::int64_t>(row), 0));
    }
    return {group};
}

IndexPathGroups groupCategory(const std::vector<viz::VizUserAccount>& accounts) {
    return groupByKey(accounts, CorvaneDomainCategory::finances,
                      [](const viz::VizUserAccount& account) { return corvaneDomainCategory(account); });
}

IndexPathGroups groupBrandCreation(const std::vector<viz::VizUserAccount>& accounts) {
    // The empty start value equals no day text, so when undated accounts head the list, the first
    // dated one opens section 1.
    return groupByKey(accounts, std::string(), [](const viz::VizUserAccount& account) -> std::optional<std::string> {
        if (!account.createdDate()) return std::nullopt;
        return dayText(*account.createdDate());
    });
}

IndexPathGroups groupPrivacyPolicy(const std::vector<viz::VizUserAccount>& accounts) {
    // Each account has a key here, so a list in the matching order gives at most two sections,
    // personal data first.
    return groupByKey(accounts, false, [](const viz::VizUserAccount& account) {
        return std::optional<bool>(account.hasPersonalData());
    });
}
