/*
 * Measures text by laying it out in a temporary word-wrapped box; an infinite, zero or negative
 * width becomes 0, which means no wrapping.
 */
#include "Platform/UI/Text/TextMeasurement.h"

#include <cmath>

#include "Platform/UI/Private/TextBox.h"

namespace ui {

Size boundingSize(const AttributedString& text, Size constraint) {
    if (text.empty()) return {0, 0};
    double width = std::isfinite(constraint.width) && constraint.width > 0 ? constraint.width : 0;
    detail::TextBox box(text, {Font::systemFont(12), TextAlignment::natural, 0, LineBreakMode::byWordWrapping}, width);
    return box.size();
}

}  // namespace ui
