/*
 * Splits packed colours into channels and scales them to fractions of 255. The overloads without
 * an alpha check their components, then pass them on with alpha 1.
 */
#include "KestrovaViz/Extensions/ColorExtensions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace viz {

namespace {

// With `NDEBUG` defined, 300 becomes 255 and −5 becomes 0; otherwise the message is printed and
// the process aborts.
std::int64_t checked(std::int64_t component, const char* message) {
    if (component >= 0 && component <= 255) return component;
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::abort();
#else
    (void)message;
    return std::clamp<std::int64_t>(component, 0, 255);
#endif
}

// The mask keeps the result within 0–255, so `colorFromRGB` cannot trip the component check. For
// 0x336699 and shift 8 the result is 0x66.
std::int64_t channel(std::int64_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

}  // namespace

ui::Color colorFromComponents(std::int64_t red, std::int64_t green, std::int64_t blue) {
    red = checked(red, "Invalid red component");
    green = checked(green, "Invalid green component");
    blue = checked(blue, "Invalid blue component");
    return colorFromComponents(red, green, blue, 1.0);
}

ui::Color colorFromComponents(std::int64_t red, std::int64_t green, std::int64_t blue, double alpha) {
    return ui::Color::rgba(static_cast<double>(red) / 255.0, static_cast<double>(green) / 255.0,
                           static_cast<double>(blue) / 255.0, alpha);
}

ui::Color colorFromRGB(std::int64_t rgb) {
    return colorFromComponents(channel(rgb, 16), channel(rgb, 8), channel(rgb, 0));
}

ui::Color colorFromRGB(std::int64_t rgb, double alpha) {
    return colorFromComponents(channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

}  // namespace viz
