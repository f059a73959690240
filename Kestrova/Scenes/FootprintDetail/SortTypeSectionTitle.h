#pragma once
// The title of one section of the account list for the list's sort: taken from the section's first account and
// the section's number of accounts ("Financial (10)", "January 26, 2018 (10)").

#include <string>

#include "KestrovaViz/Models/VizUserAccount.h"
#include "Kestrova/UI/Viz/SortType.h"

std::string sectionTitle(SortType sort, const viz::VizUserAccount& account, long long count);
