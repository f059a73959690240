#pragma once
// A colour of the UI layer: red, green, blue and alpha as doubles (0–1 on
// screen; values outside are kept as given and only clamped when drawn), or a
// pattern that tiles an image. A plain value; compare with ==.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UI/App/Export.h"

namespace ui {

class Image;

struct PLATFORM_UI_API Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    // Set for a pattern colour: the image tiles the filled area from the view's origin.
    std::shared_ptr<Image> patternImage;

    static Color rgba(double red, double green, double blue, double alpha = 1.0) {
        return {red, green, blue, alpha, nullptr};
    }
    static Color white(double white, double alpha = 1.0) { return {white, white, white, alpha, nullptr}; }
    // 0xRRGGBB; bits above 23 are ignored.
    static Color rgb(long long packed, double alpha = 1.0);
    // "#RGB", "#RRGGBB" or "#RRGGBBAA", the '#' optional; anything else gives nullopt.
    static std::optional<Color> fromHex(std::string_view text);
    static Color pattern(std::shared_ptr<Image> image);

    // Named colours: the plain ones and the system palette used by controls.
    static Color clearColor() { return {0, 0, 0, 0, nullptr}; }
    static Color blackColor() { return rgba(0, 0, 0); }
    static Color whiteColor() { return rgba(1, 1, 1); }
    static Color grayColor() { return white(0.5); }
    static Color lightGrayColor() { return white(2.0 / 3.0); }
    static Color darkGrayColor() { return white(1.0 / 3.0); }
    static Color redColor() { return rgba(1, 0, 0); }
    static Color greenColor() { return rgba(0, 1, 0); }
    static Color blueColor() { return rgba(0, 0, 1); }
    static Color yellowColor() { return rgba(1, 1, 0); }
    static Color orangeColor() { return rgba(1, 0.5, 0); }
    static Color systemBlue() { return rgba(0, 122 / 255.0, 1); }
    static Color systemRed() { return rgba(1, 59 / 255.0, 48 / 255.0); }
    static Color systemGreen() { return rgba(52 / 255.0, 199 / 255.0, 89 / 255.0); }
    static Color systemGray() { return rgba(142 / 255.0, 142 / 255.0, 147 / 255.0); }
    static Color placeholderText() { return rgba(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.3); }
    // Looks up the names above ("clear", "black", "white", "systemBlue", …).
    static std::optional<Color> named(std::string_view name);

    Color withAlphaComponent(double newAlpha) const {
        Color c = *this;
        c.alpha = newAlpha;
        return c;
    }
    bool isPattern() const { return patternImage != nullptr; }
    // Straight interpolation of the components (animations); a pattern jumps at the end.
    Color interpolated(const Color& to, double t) const;
    // "#RRGGBB", or "#RRGGBBAA" when not opaque; components clamped to 0–255.
    std::string hexString() const;

    bool operator==(const Color&) const = default;
};

}  // namespace ui
