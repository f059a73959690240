#include "Kestrova/UI/Extensions/FontExtensions.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Platform/UI/App/Application.h"

namespace {

// Font metrics for text styles arrived with platform version 11; older versions only offer preferred fonts.
bool platformHasFontMetrics() {
    const std::string& version = ui::Application::shared().deviceProfile().systemVersion;
    return std::atoi(version.c_str()) >= 11;
}

std::optional<ui::Font> getScaledFont(ui::Font::TextStyle textStyle, const ui::Font& font) {
    if (!platformHasFontMetrics()) return std::nullopt;
    return ui::Font::scaledFont(textStyle, font);
}

// The face of the app's family nearest in weight to `font`, keeping its slant, at its size. A font without
// a weight of its own reads as regular (400).
ui::Font createCustomDynamicFont(const ui::Font& font) {
    struct Candidate {
        int weight;
        DefaultFont upright;
        DefaultFont italic;
    };
    static const std::array<Candidate, 5> candidates = {{
        {300, DefaultFont::light, DefaultFont::lightItalic},
        {400, DefaultFont::regular, DefaultFont::italic},
        {500, DefaultFont::medium, DefaultFont::mediumItalic},
        {700, DefaultFont::bold, DefaultFont::boldItalic},
        {900, DefaultFont::xBold, DefaultFont::xBoldItalic},
    }};
    int weight = font.weightValue() > 0 ? font.weightValue() : 400;
    const Candidate* best = &candidates[1];
    for (auto& candidate : candidates)
        if (std::abs(candidate.weight - weight) < std::abs(best->weight - weight)) best = &candidate;
    return appFont(font.isItalic() ? best->italic : best->upright, font.pointSize());
}

bool isBoldFace(DefaultFont font) {
    switch (font) {
    case DefaultFont::bold:
    case DefaultFont::boldItalic:
    case DefaultFont::medium:
    case DefaultFont::mediumItalic:
    case DefaultFont::xBold:
    case DefaultFont::xBoldItalic: return true;
    default: return false;
    }
}

}  // namespace

ui::Font appFont(DefaultFont font, double size) {
    if (auto face = ui::Font::named(toString(font), size)) return *face;
    return ui::Font::systemFont(size);
}

ui::Font getDynamicTextFont(const Appearance::StyleDefinition& styleDefinition, double size) {
    auto textStyle = Appearance::shared().getTextStyle(styleDefinition.style.value_or(Appearance::Style::corvaneBody));
    ui::Font base = appFont(styleDefinition.font, size);
    if (auto scaled = getScaledFont(textStyle, base)) return *scaled;
    // Without font metrics the preferred font decides the size; the requested size is not used.
    ui::Font preferred = ui::Font::preferredFont(textStyle);
    if (isBoldFace(styleDefinition.font)) {
        return createCustomDynamicFont(ui::Font::systemFont(preferred.pointSize(), ui::Font::Weight::bold));
    }
    return createCustomDynamicFont(preferred);
}

void appendStyleFaces(std::vector<ui::Font>& faces, std::initializer_list<Appearance::Style> styles) {
    auto& appearance = Appearance::shared();
    for (auto style : styles) {
        const auto definition = appearance.styleDefinitionFromStyle(style);
        faces.push_back(getDynamicTextFont(definition, definition.textSize));
    }
}

const ui::Font& BAR_BUTTON_FONT() {
    static const ui::Font font = appFont(DefaultFont::medium, 15);
    return font;
}
