/*
 * Lays the text out at a fixed width with unlimited height; a measured 40.2 points becomes 41.
 */
#include "Kestrova/UI/Extensions/AttributedStringExtensions.h"

#include <cmath>
#include <limits>

#include "Platform/UI/Text/TextMeasurement.h"

double height(const ui::AttributedString& text, double constrainedWidth) {
    return std::ceil(ui::boundingSize(text, {constrainedWidth, std::numeric_limits<double>::max()}).height);
}
