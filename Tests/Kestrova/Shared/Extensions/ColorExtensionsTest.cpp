/*
 * Checks that palette colours come out as exact components, that alpha can be supplied by the
 * caller, and that certain names stand for the same colour.
 */
#include <gtest/gtest.h>

#include "Kestrova/Shared/Extensions/ColorExtensions.h"

TEST(ColorExtensions, BuildsColoursFromWholeComponents) {
    auto azure = palette::azure();
    // Multiplying by 255 gives back the whole component, compared without tolerance.
    EXPECT_EQ(azure.red * 255, 8);
    EXPECT_EQ(azure.green * 255, 174);
    EXPECT_EQ(azure.blue, 1.0);
    EXPECT_EQ(azure.alpha, 1.0);

    EXPECT_EQ(palette::t3(), ui::Color::rgba(1, 1, 1, 1));
    EXPECT_EQ(palette::grayText(), ui::Color::rgba(0, 0, 0, 0.5));
    EXPECT_EQ(palette::grayBorderColor().alpha, 1.0);
    EXPECT_EQ(palette::grayBorderColor(0.25), ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.25));
    EXPECT_EQ(palette::ui6WithAlpha(0.3), palette::ui6().withAlphaComponent(0.3));
    EXPECT_EQ(palette::ui8WithAlpha(0.7), palette::ui8().withAlphaComponent(0.7));
    // Alpha is passed through unclamped.
    EXPECT_EQ(palette::grayBorderColor(1.5).alpha, 1.5);
}

TEST(ColorExtensions, NamesThatShareAColourStayEqual) {
    EXPECT_EQ(palette::basicBlue(), palette::ui3());
    // Changing azure alone would break this pair, so shared colours have to be changed together.
    EXPECT_EQ(palette::topicBlueColor(), palette::azure());
    EXPECT_NE(palette::basicBlueLight(), palette::basicBlue());
}
