#pragma once
// The colour themes of the themed action sheet; each names one palette colour. Not the keyboard accessory bar's
// light and dark backgrounds, which are a type of their own.

#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Models/JSONDecoding.h"

enum class Theme { azure, yellowOrange, gold, ui1, ui4, ui3, basicBlue };

std::string toString(Theme theme);
// Exact, case-sensitive match of a raw value; nothing for any other text, the empty text included.
template <>
std::optional<Theme> fromString<Theme>(std::string_view text);
