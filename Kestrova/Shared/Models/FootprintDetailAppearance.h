#pragma once
// How far the account-list panel over the sphere is open: its title bar only, the list, the sort-and-filter
// panel, or both. A plain value.

#include <cstdint>

enum class FootprintDetailAppearance : std::uint8_t { header, headerList, headerFilter, headerFilterList };
