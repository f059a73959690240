/*
 * Builds attributed text from UTF-8 strings and measures it. The bold variant and both
 * measurements start from attributedString, so they share one way of applying the font.
 */
#include "Kestrova/UI/Extensions/StringExtensions.h"

#include <cmath>
#include <limits>

#include "Platform/UI/Text/TextMeasurement.h"

ui::AttributedString toAttributedString(const std::string& text) { return ui::AttributedString(text); }

ui::AttributedString attributedString(const std::string& text, const ui::Font& font) {
    ui::TextAttributes attributes;
    attributes.font = font;
    return ui::AttributedString(text, attributes);
}

ui::AttributedString attributedBoldText(const std::string& text, const std::vector<std::string>& boldTexts,
                                        const ui::Font& font) {
    ui::AttributedString styled = attributedString(text, font);
    ui::TextAttributes bold;
    bold.font = ui::Font::boldSystemFont(font.pointSize());
    for (auto& boldText : boldTexts) {
        auto at = text.find(boldText);
        // The empty check is needed because find reports an empty text as found at 0.
        if (boldText.empty() || at == std::string::npos) continue;
        // find counts bytes, while attribute ranges count UTF-16 units, so the prefix is measured
        // again: in "café bar", "bar" is found at byte 6 but starts at unit 5.
        int location = ui::text16::length(text.substr(0, at));
        styled.addAttributes(bold, {location, ui::text16::length(boldText)});
    }
    return styled;
}

double height(const std::string& text, double constrainedWidth, const ui::Font& font) {
    // Only the width limits the layout. Rounding up, 33.2 to 34, keeps the last line from being
    // cut.
    auto size = ui::boundingSize(attributedString(text, font), {constrainedWidth, std::numeric_limits<double>::max()});
    return std::ceil(size.height);
}

double width(const std::string& text, double constrainedHeight, const ui::Font& font) {
    auto size = ui::boundingSize(attributedString(text, font), {std::numeric_limits<double>::max(), constrainedHeight});
    return std::ceil(size.width);
}
