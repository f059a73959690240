/*
 * Converts colours between packed integers, hex text, names and the component form, and mixes two
 * of them for animations. Parsing divides 8-bit channels by 255 and hexString multiplies and
 * rounds back, so six-digit hex text survives the round trip apart from letter case and the
 * optional '#'. Text that cannot be parsed and unknown names give nullopt rather than a fallback
 * colour.
 */
#include "Platform/UI/Drawing/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace ui {

Color Color::rgb(long long packed, double alpha) {
    // 0x336699 splits into 51, 102 and 153, giving 0.2, 0.4 and 0.6.
    return rgba(((packed >> 16) & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0, (packed & 0xFF) / 255.0, alpha);
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Checking the length first also keeps the loop's index within the eight values.
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    unsigned values[8] = {};
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch >= '0' && ch <= '9') values[i] = ch - '0';
        else if (ch >= 'a' && ch <= 'f') values[i] = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') values[i] = ch - 'A' + 10;
        else return std::nullopt;
    }
    // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255.
    if (text.size() == 3) return rgba(values[0] * 17 / 255.0, values[1] * 17 / 255.0, values[2] * 17 / 255.0);
    // Joins two digits into one channel: "8C" is 8 * 16 + 12 = 140.
    auto byte = [&](int i) { return (values[2 * i] * 16 + values[2 * i + 1]) / 255.0; };
    return rgba(byte(0), byte(1), byte(2), text.size() == 8 ? byte(3) : 1.0);
}

// The components are opaque black beneath the image, so a null image leaves plain black and
// isPattern() false.
Color Color::pattern(std::shared_ptr<Image> image) {
    Color c = rgba(0, 0, 0, 1);
    c.patternImage = std::move(image);
    return c;
}

std::optional<Color> Color::named(std::string_view name) {
    // Holds functions rather than colours, so a colour is made only for the name that matches.
    // Matching is exact, including case.
    static const std::pair<std::string_view, Color (*)()> table[] = {{"clear", &Color::clearColor},
                                                                     {"black", &Color::blackColor},
                                                                     {"white", &Color::whiteColor},
                                                                     {"gray", &Color::grayColor},
                                                                     {"lightGray", &Color::lightGrayColor},
                                                                     {"darkGray", &Color::darkGrayColor},
                                                                     {"red", &Color::redColor},
                                                                     {"green", &Color::greenColor},
                                                                     {"blue", &Color::blueColor},
                                                                     {"yellow", &Color::yellowColor},
                                                                     {"orange", &Color::orangeColor},
                                                                     {"systemBlue", &Color::systemBlue},
                                                                     {"systemRed", &Color::systemRed},
                                                                     {"systemGreen", &Color::systemGreen},
                                                                     {"systemGray", &Color::systemGray},
                                                                     {"placeholderText", &Color::placeholderText}};
    for (auto& [key, make] : table)
        if (key == name) return make();
    return std::nullopt;
}

Color Color::interpolated(const Color& to, double t) const {
    // Returns the target itself, so the end value is exact and its pattern image is taken over.
    // Before that, the copy below keeps this colour's pattern.
    if (t >= 1) return to;
    Color c = *this;
    // From 0.2 to 0.6 at t = 0.25 gives 0.3. A t below 0 is not clamped and runs past the starting
    // value.
    c.red += (to.red - red) * t;
    c.green += (to.green - green) * t;
    c.blue += (to.blue - blue) * t;
    c.alpha += (to.alpha - alpha) * t;
    return c;
}

std::string Color::hexString() const {
    // Clamps before rounding, so a component outside 0 to 1 still fits two digits; 0.5 becomes
    // 128, written 80.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char text[16];
    // Opacity is judged after rounding: an alpha of 0.999 rounds to 255 and gets the short form. A
    // pattern image leaves no trace in the text.
    if (byte(alpha) == 255) std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(red), byte(green), byte(blue));
    else std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(red), byte(green), byte(blue), byte(alpha));
    return text;
}

}  // namespace ui
