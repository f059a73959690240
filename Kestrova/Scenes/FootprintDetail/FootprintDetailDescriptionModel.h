#pragma once
// The account-list panel's title for a filter and its number of accounts: "All accounts", "1 new account" and so
// on, from the string table; a category or personal-data filter has no title.

#include <string>

#include "Kestrova/UI/Viz/FilterType.h"

struct FootprintDetailDescriptionModel {
    static std::string description(const FilterType& filter, long long count);
};
