#pragma once
// The class of phone the app runs on, by the native pixel height of its main screen, for the few layout
// values screens adapt to it (keyboard offsets, row heights, sphere placement). Read afresh on every call.

#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Platform/UI/App/Application.h"

enum class ScreenType {
    iPhone4,
    iPhones_5_5s_5c_SE,
    iPhones_6_6s_7_8,
    iPhones_6Plus_6sPlus_7Plus_8Plus,
    iPhoneX,
    unknown
};

std::string toString(ScreenType type);
template <>
std::optional<ScreenType> fromString<ScreenType>(std::string_view text);

// Portrait screen heights in points.
enum class DeviceHeightPortrait { iPhoneSE, iPhone, iPhonePlus, iPhoneX };
double rawValue(DeviceHeightPortrait height);
std::optional<DeviceHeightPortrait> deviceHeightPortrait(double rawValue);

// The screen class of the device's native height: 960, 1136, 1334, 1920 or 2208, 2436; unknown otherwise.
ScreenType screenType(const ui::DeviceProfile& device = ui::Application::shared().deviceProfile());
// True exactly for a native height of 2436 pixels.
bool iPhoneX(const ui::DeviceProfile& device = ui::Application::shared().deviceProfile());
// True on a phone, false on a tablet.
bool iPhone(const ui::DeviceProfile& device = ui::Application::shared().deviceProfile());
