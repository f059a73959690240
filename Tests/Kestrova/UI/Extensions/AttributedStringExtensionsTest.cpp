/*
 * Checks that the measured height of attributed text is a whole number of points, grows when a
 * narrow width forces wrapping, and is zero for empty text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kestrova/UI/Extensions/AttributedStringExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"

TEST(AttributedStringExtensions, HeightIsRoundedUpToWholePoints) {
    ui::TextAttributes face;
    face.font = appFont(DefaultFont::regular, 13);
    ui::AttributedString text("Several words that wrap onto more than one line", face);
    double oneLine = height(text, 10000);
    double wrapped = height(text, 60);
    EXPECT_EQ(oneLine, std::ceil(oneLine));
    EXPECT_EQ(wrapped, std::ceil(wrapped));
    EXPECT_GT(wrapped, oneLine);
    EXPECT_EQ(height(ui::AttributedString(), 100), 0);
}
