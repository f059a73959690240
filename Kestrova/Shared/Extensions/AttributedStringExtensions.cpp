/*
 * Measures how tall attributed text is at a given width, rounded up to whole units.
 */
#include "Kestrova/Shared/Extensions/AttributedStringExtensions.h"

#include <cmath>
#include <limits>

#include "Platform/UI/TextMeasurement.h"

double height(const ui::AttributedString& text, double constrainedWidth) {
    return std::ceil(ui::boundingSize(text, {constrainedWidth, std::numeric_limits<double>::max()}).height);
}
