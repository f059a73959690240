/*
 * Turns a font face into its registered name and back through one shared table scanned row by row,
 * so a face needs a row here to be converted in either direction.
 */
#include "Kestrova/UI/DefaultFont.h"

#include <array>
#include <utility>

namespace {
// The size must match the rows: too small does not compile, and too large adds a row with a null
// name, which fromString would read.
constexpr std::array<std::pair<DefaultFont, const char*>, 10> faceNames = {{
    {DefaultFont::bold, "CorvaneObjektivApp-Bold"},
    {DefaultFont::boldItalic, "CorvaneObjektivApp-BoldItalic"},
    {DefaultFont::italic, "CorvaneObjektivApp-Italic"},
    {DefaultFont::light, "CorvaneObjektivApp-Light"},
    {DefaultFont::lightItalic, "CorvaneObjektivApp-LightItalic"},
    {DefaultFont::medium, "CorvaneObjektivApp-Medium"},
    {DefaultFont::mediumItalic, "CorvaneObjektivApp-MediumItalic"},
    {DefaultFont::regular, "CorvaneObjektivApp-Regular"},
    {DefaultFont::xBold, "CorvaneObjektivApp-XBold"},
    {DefaultFont::xBoldItalic, "CorvaneObjektivApp-XBoldItalic"},
}};
}  // namespace

std::string toString(DefaultFont font) {
    for (auto& [face, name] : faceNames)
        if (face == font) return name;
    // A value without a row gives an empty name.
    return {};
}

template <>
std::optional<DefaultFont> fromString<DefaultFont>(std::string_view name) {
    for (auto& [face, faceName] : faceNames)
        if (name == faceName) return face;
    return std::nullopt;
}
