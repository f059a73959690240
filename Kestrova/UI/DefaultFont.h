#pragma once
// The ten faces of the app's font family. A face's text is its font name, under which the bundled font file
// is registered. Not the text styles: those are Appearance::Style.

#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Models/JSONDecoding.h"

enum class DefaultFont {
    bold,
    boldItalic,
    italic,
    light,
    lightItalic,
    medium,
    mediumItalic,
    regular,
    xBold,
    xBoldItalic
};

// The family every face belongs to.
inline constexpr const char* DEFAULT_FONT_FAMILY = "CorvaneObjektivApp";

std::string toString(DefaultFont font);
// Only an exact, case-sensitive face name gives a face.
template <>
std::optional<DefaultFont> fromString<DefaultFont>(std::string_view name);
