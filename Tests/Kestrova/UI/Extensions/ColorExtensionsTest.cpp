/*
 * Pins the app's palette to exact component values. A table pairs each colour function with its
 * expected components, and one loop compares them without any tolerance. Separate checks cover the
 * alpha arguments and the names that have to stay equal to one another.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/ColorExtensions.h"

TEST(ColorExtensions, EveryNamedColourHasItsWholeComponents) {
    // Red, green and blue are whole numbers out of 255, while alpha is already a fraction from 0
    // to 1. The name serves only to label a failure.
    struct Entry {
        const char* name;
        ui::Color color;
        int red, green, blue;
        double alpha;
    };
    // The functions that take an alpha are listed too. For example, ui6WithAlpha(0.3) must keep
    // the 255, 6, 77 of ui6 and change nothing but the alpha.
    const Entry table[] = {
        {"grayBorderColor", palette::grayBorderColor(), 74, 74, 74, 1.0},
        {"lightBlue", palette::lightBlue(), 36, 121, 247, 1.0},
        {"ui1", palette::ui1(), 0, 8, 55, 1.0},
        {"ui2", palette::ui2(), 24, 46, 161, 1.0},
        {"ui3", palette::ui3(), 55, 106, 251, 1.0},
        {"ui4", palette::ui4(), 115, 152, 255, 1.0},
        {"ui5", palette::ui5(), 175, 191, 252, 1.0},
        {"ui6", palette::ui6(), 255, 6, 77, 1.0},
        {"ui6WithAlpha", palette::ui6WithAlpha(0.3), 255, 6, 77, 0.3},
        {"ui7", palette::ui7(), 255, 103, 139, 1.0},
        {"ui8", palette::ui8(), 148, 214, 10, 1.0},
        {"ui8WithAlpha", palette::ui8WithAlpha(0.7), 148, 214, 10, 0.7},
        {"ui9", palette::ui9(), 255, 135, 6, 1.0},
        {"ui10", palette::ui10(), 16, 30, 106, 1.0},
        {"ui15", palette::ui15(), 0, 37, 115, 1.0},
        {"ui25", palette::ui25(), 17, 118, 166, 1.0},
        {"ui35", palette::ui35(), 182, 31, 67, 1.0},
        {"ui45", palette::ui45(), 146, 120, 47, 1.0},
        {"t1", palette::t1(), 66, 70, 74, 1.0},
        {"t2", palette::t2(), 119, 122, 127, 1.0},
        {"t3", palette::t3(), 255, 255, 255, 1.0},
        {"bg1", palette::bg1(), 238, 241, 247, 1.0},
        {"bg3", palette::bg3(), 239, 239, 243, 1.0},
        {"azure", palette::azure(), 8, 174, 255, 1.0},
        {"topicBlueColor", palette::topicBlueColor(), 8, 174, 255, 1.0},
        {"darkSkyBlue", palette::darkSkyBlue(), 69, 188, 229, 1.0},
        {"yellowOrange", palette::yellowOrange(), 249, 176, 0, 1.0},
        {"gold", palette::gold(), 176, 145, 57, 1.0},
        {"basicBlue", palette::basicBlue(), 55, 106, 251, 1.0},
        {"basicBlueLight", palette::basicBlueLight(), 119, 161, 253, 1.0},
        {"grayText", palette::grayText(), 0, 0, 0, 0.5},
    };
    for (const auto& entry : table) {
        // Adds the colour's name to a failure message, since the failing source line would be the
        // same for every row.
        SCOPED_TRACE(entry.name);
        // Whole components divided by 255 come back whole when multiplied again.
        EXPECT_EQ(entry.color.red * 255, entry.red);
        EXPECT_EQ(entry.color.green * 255, entry.green);
        EXPECT_EQ(entry.color.blue * 255, entry.blue);
        EXPECT_EQ(entry.color.alpha, entry.alpha);
    }
    EXPECT_EQ(palette::t3(), ui::Color::white(1.0, 1.0));
    // The argument replaces the default alpha of 1.0 and leaves the three components at 74 / 255.
    EXPECT_EQ(palette::grayBorderColor(0.25), ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.25));
    // Alpha is passed through unclamped.
    EXPECT_EQ(palette::grayBorderColor(1.5).alpha, 1.5);
}

// Each pair comes from two separate functions: 55, 106, 251 for basicBlue and ui3, and 8, 174, 255
// for topicBlueColor and azure. Changing one of a pair without the other fails here.
TEST(ColorExtensions, NamesThatShareAColourStayEqual) {
    EXPECT_EQ(palette::basicBlue(), palette::ui3());
    EXPECT_EQ(palette::topicBlueColor(), palette::azure());
    EXPECT_NE(palette::basicBlueLight(), palette::basicBlue());
}
