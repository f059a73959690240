/*
 * Sorts devices into screen classes by exact native pixel height, and converts the classes and the
 * portrait heights to and from their raw values by searching small tables. A height that is not
 * listed is never matched to the nearest one; it yields unknown or no value.
 */
#include "Kestrova/UI/Extensions/DeviceExtensions.h"

#include <array>
#include <utility>

namespace {
// Read in both directions, so each text must stay unique and each class needs a row; a class
// without one would read as "unknown".
constexpr std::array<std::pair<ScreenType, const char*>, 6> screenTypeTexts{{
    {ScreenType::iPhone4, "iPhone 4 or iPhone 4S"},
    {ScreenType::iPhones_5_5s_5c_SE, "iPhone 5, iPhone 5s, iPhone 5c or iPhone SE"},
    {ScreenType::iPhones_6_6s_7_8, "iPhone 6, iPhone 6S, iPhone 7 or iPhone 8"},
    {ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus, "iPhone 6 Plus, iPhone 6S Plus, iPhone 7 Plus or iPhone 8 Plus"},
    {ScreenType::iPhoneX, "iPhone X"},
    {ScreenType::unknown, "unknown"},
}};

// Heights in points, unlike the pixel heights in screenType: 667 here belongs to a phone of 1334
// pixels at two pixels per point.
constexpr std::array<std::pair<DeviceHeightPortrait, double>, 4> portraitHeights{{
    {DeviceHeightPortrait::iPhoneSE, 568},
    {DeviceHeightPortrait::iPhone, 667},
    {DeviceHeightPortrait::iPhonePlus, 736},
    {DeviceHeightPortrait::iPhoneX, 812},
}};
}  // namespace

std::string toString(ScreenType type) {
    for (const auto& [candidate, text] : screenTypeTexts)
        if (candidate == type) return text;
    return "unknown";
}

template <>
std::optional<ScreenType> fromString<ScreenType>(std::string_view text) {
    for (const auto& [type, candidate] : screenTypeTexts)
        if (text == candidate) return type;
    return std::nullopt;
}

double rawValue(DeviceHeightPortrait height) {
    for (const auto& [candidate, value] : portraitHeights)
        if (candidate == height) return value;
    return 0;
}

std::optional<DeviceHeightPortrait> deviceHeightPortrait(double value) {
    // Whole numbers this small are exact in a double, so equality is reliable; 667.5 finds
    // nothing.
    for (const auto& [height, candidate] : portraitHeights)
        if (value == candidate) return height;
    return std::nullopt;
}

ScreenType screenType(const ui::DeviceProfile& device) {
    switch (device.nativeHeight) {
    case 960: return ScreenType::iPhone4;
    case 1136: return ScreenType::iPhones_5_5s_5c_SE;
    case 1334: return ScreenType::iPhones_6_6s_7_8;
    // Plus models draw at 2208 pixels and scale down to a 1920-pixel panel, so either height means
    // the same class.
    case 1920:
    case 2208: return ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus;
    case 2436: return ScreenType::iPhoneX;
    default: return ScreenType::unknown;
    }
}

bool iPhoneX(const ui::DeviceProfile& device) { return device.nativeHeight == 2436; }

bool iPhone(const ui::DeviceProfile& device) { return device.idiom == ui::DeviceProfile::Idiom::phone; }
