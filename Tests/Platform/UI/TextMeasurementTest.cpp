/*
 * Checks boundingSize against the font's own metrics, with wrapping, explicit line feeds and
 * default attributes. Tolerances absorb the rounding to whole points.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Platform/UI/Text/TextMeasurement.h"

using namespace ui;

namespace {
TextAttributes inFont(const Font& font) {
    TextAttributes attributes;
    attributes.font = font;
    return attributes;
}
}  // namespace

TEST(TextMeasurement, WrapsAtTheWidthAndMeasuresOneLineWithout) {
    Font font = Font::systemFont(15);
    AttributedString text("one two three four five six seven eight", inFont(font));
    // A width of 0 means no limit, just as infinity does below, so the text stays on one line.
    Size line = boundingSize(text, {0, 0});
    // Lines are measured in whole points.
    EXPECT_GE(line.width, font.widthOfText(text.string()));
    EXPECT_LT(line.width, font.widthOfText(text.string()) + 2);
    EXPECT_NEAR(line.height, font.lineHeight(), 1.5);
    EXPECT_EQ(boundingSize(text, {std::numeric_limits<double>::infinity(), 10}), line);

    Size wrapped = boundingSize(text, {60, 10});
    EXPECT_LE(wrapped.width, 60);
    // The height of 10 passed in is no cap: the result grows to as many lines as the text needs.
    EXPECT_GE(wrapped.height, 3 * line.height);
    EXPECT_EQ(boundingSize(AttributedString(), {100, 100}), (Size{0, 0}));

    // Runs without a font measure in the system font at 12 points.
    EXPECT_EQ(boundingSize(AttributedString("abc"), {0, 0}),
              boundingSize(AttributedString("abc", inFont(Font::systemFont(12))), {0, 0}));
}

TEST(TextMeasurement, LineFeedsBreakLines) {
    Font font = Font::systemFont(15);
    Size one = boundingSize(AttributedString("first", inFont(font)), {200, 0});
    Size two = boundingSize(AttributedString("first\nsecond", inFont(font)), {200, 0});
    EXPECT_NEAR(two.height, 2 * one.height, 1);
    // The width is that of the widest line, not of both words set side by side.
    EXPECT_LT(two.width, font.widthOfText("first second"));
    // Line feeds still break the text when the width is unlimited.
    EXPECT_NEAR(boundingSize(AttributedString("first\nsecond", inFont(font)), {0, 0}).height, 2 * one.height, 1);
}
