#pragma once
// Texts of the account page's cells that are run through the formatter with no arguments, so a doubled percent
// sign in a translation shows as one.

#include <string>
#include <vector>

#include "Platform/Foundation/StringFormat.h"

inline std::string formattedWithoutArguments(const std::string& text) {
    return platform::format(text, std::vector<platform::FormatArgument>{});
}
