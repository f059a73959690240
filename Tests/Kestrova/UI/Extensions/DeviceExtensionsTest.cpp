/*
 * Checks how a device is classified from its profile: native height gives the screen type, and the
 * idiom tells phone from tablet. The classifiers accept a profile, or use the one held by the
 * shared application when called without an argument. The last test covers the raw strings and
 * numbers behind the enums.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/DeviceExtensions.h"

namespace {

// Fields other than the height keep their defaults, so the height is all that differs between the
// cases.
ui::DeviceProfile withHeight(int nativeHeight) {
    ui::DeviceProfile profile;
    profile.nativeHeight = nativeHeight;
    return profile;
}

TEST(DeviceExtensions, ScreenTypeByNativeHeight) {
    // Heights are matched exactly, so 2688 is unknown although it lies above a known height. Both
    // 1920 and 2208 give the Plus type.
    const struct {
        int height;
        ScreenType type;
        bool iPhoneX;
    } cases[] = {
        {960, ScreenType::iPhone4, false},
        {1136, ScreenType::iPhones_5_5s_5c_SE, false},
        {1334, ScreenType::iPhones_6_6s_7_8, false},
        {1920, ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus, false},
        {2208, ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus, false},
        {2436, ScreenType::iPhoneX, true},
        {2688, ScreenType::unknown, false},
        {0, ScreenType::unknown, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screenType(withHeight(c.height)), c.type) << c.height;
        EXPECT_EQ(iPhoneX(withHeight(c.height)), c.iPhoneX) << c.height;
    }
}

TEST(DeviceExtensions, TheCurrentDeviceAnswersFromItsProfile) {
    // The calls without an argument read this shared profile, so it has to be set before them.
    ui::Application::shared().setDeviceProfile(
        ui::DeviceProfile::forScreenClass(ui::DeviceProfile::ScreenClass::fourInch));
    EXPECT_EQ(screenType(), ScreenType::iPhones_5_5s_5c_SE);
    EXPECT_TRUE(iPhone());
    auto tablet = ui::DeviceProfile{};
    tablet.idiom = ui::DeviceProfile::Idiom::pad;
    EXPECT_FALSE(iPhone(tablet));
}

TEST(DeviceExtensions, RawValuesMatchExactly) {
    EXPECT_EQ(fromString<ScreenType>("iPhone X"), ScreenType::iPhoneX);
    EXPECT_EQ(fromString<ScreenType>("iphone x"), std::nullopt);
    EXPECT_EQ(toString(ScreenType::iPhones_5_5s_5c_SE), "iPhone 5, iPhone 5s, iPhone 5c or iPhone SE");
    for (auto type : {ScreenType::iPhone4, ScreenType::iPhones_6_6s_7_8, ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus,
                      ScreenType::unknown})
        EXPECT_EQ(fromString<ScreenType>(toString(type)), type);
    EXPECT_EQ(deviceHeightPortrait(812), DeviceHeightPortrait::iPhoneX);
    // The height is not rounded to the nearest raw value: 812 matches, 812.5 does not.
    EXPECT_EQ(deviceHeightPortrait(812.5), std::nullopt);
    EXPECT_EQ(rawValue(DeviceHeightPortrait::iPhoneSE), 568);
}

}  // namespace
