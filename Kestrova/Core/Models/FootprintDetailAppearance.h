#pragma once
// How far the account-list panel over the sphere is open: its title bar only, the list, the sort-and-filter
// panel, or both; and the states a tap on the handle or on the filter button leads to. A plain value.

#include <cstdint>

enum class FootprintDetailAppearance : std::uint8_t { header, headerList, headerFilter, headerFilterList };

constexpr bool showingList(FootprintDetailAppearance appearance) {
    return appearance == FootprintDetailAppearance::headerList ||
           appearance == FootprintDetailAppearance::headerFilterList;
}

constexpr bool showingFilter(FootprintDetailAppearance appearance) {
    return appearance == FootprintDetailAppearance::headerFilter ||
           appearance == FootprintDetailAppearance::headerFilterList;
}

// Opening always opens the list together with the sort-and-filter panel; closing always returns to the title bar.
constexpr FootprintDetailAppearance toggledList(FootprintDetailAppearance appearance) {
    return showingList(appearance) ? FootprintDetailAppearance::header : FootprintDetailAppearance::headerFilterList;
}

// Adds or removes the sort-and-filter panel and leaves the list as it is.
constexpr FootprintDetailAppearance toggledFilter(FootprintDetailAppearance appearance) {
    switch (appearance) {
    case FootprintDetailAppearance::header: return FootprintDetailAppearance::headerFilter;
    case FootprintDetailAppearance::headerList: return FootprintDetailAppearance::headerFilterList;
    case FootprintDetailAppearance::headerFilter: return FootprintDetailAppearance::header;
    case FootprintDetailAppearance::headerFilterList: return FootprintDetailAppearance::headerList;
    }
    return FootprintDetailAppearance::header;
}
