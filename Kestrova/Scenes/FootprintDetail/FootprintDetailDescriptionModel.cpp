/*
 * Picks the string-table key for a filter's title and lets the localized string fill in the count.
 */
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailDescriptionModel.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"

std::string FootprintDetailDescriptionModel::description(const FilterType& filter, long long count) {
    // A new filter kind needs its own case: with key still null, the concatenation below would be
    // undefined behaviour.
    const char* key = nullptr;
    const char* comment = nullptr;
    switch (filter.kind()) {
    case FilterType::Kind::all:
        key = "QK_FootprintDetailScreen_Header_all";
        comment = "Header All";
        break;
    case FilterType::Kind::new_:
        key = "QK_FootprintDetailScreen_Header_new";
        comment = "Header New";
        break;
    case FilterType::Kind::breached:
        key = "QK_FootprintDetailScreen_Header_breached";
        comment = "Header Breach";
        break;
    case FilterType::Kind::favorite:
        key = "QK_FootprintDetailScreen_Header_watchlist";
        comment = "Header Watchlist";
        break;
    case FilterType::Kind::category:
    case FilterType::Kind::personalData: return "";
    }
    // A count of 1 on the new filter reads "QK_FootprintDetailScreen_Header_new_single"; 0 and 5
    // both read the key without the suffix.
    const std::string suffix = count == 1 ? "_single" : "";
    return localizedString(key + suffix, comment, count);
}
