/*
 * Checks how `Color` values are made, printed and compared: parsing hex text, unpacking integers,
 * formatting back to hex, looking up names and wrapping an image as a pattern.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"

using ui::Color;

TEST(Color, ParsesHexFormsAndRejectsMalformedText) {
    EXPECT_EQ(Color::fromHex("#FF8000"), Color::rgba(1, 128 / 255.0, 0));
    EXPECT_EQ(Color::fromHex("ff800080"), Color::rgba(1, 128 / 255.0, 0, 128 / 255.0));
    EXPECT_EQ(Color::fromHex("#fff"), Color::rgba(1, 1, 1));
    // "12 456" has six characters, so the space alone makes it malformed.
    for (auto bad : {"", "#", "#12345", "#GG0000", "#1234567890", "12 456"}) EXPECT_FALSE(Color::fromHex(bad)) << bad;
}

TEST(Color, PackedRgbIgnoresBitsAboveTheBlueGreenRedBytes) {
    EXPECT_EQ(Color::rgb(0x123456), Color::rgba(0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0));
    // The 0x7F lies above the low 24 bits and is dropped; -1 has those 24 bits set, which gives
    // white.
    EXPECT_EQ(Color::rgb(0x7F123456LL), Color::rgb(0x123456));
    EXPECT_EQ(Color::rgb(-1), Color::rgba(1, 1, 1));
}

TEST(Color, HexStringClampsAndNamedColoursResolve) {
    // 300/255 clamps to FF, -1 to 00, and 0.5 × 255 = 127.5 rounds up to 128, or 80.
    EXPECT_EQ(Color::rgba(300 / 255.0, -1, 0.5, 1).hexString(), "#FF0080");
    EXPECT_EQ(Color::rgba(0, 0, 0, 0.5).hexString(), "#00000080");
    EXPECT_EQ(Color::named("systemBlue"), Color::systemBlue());
    EXPECT_FALSE(Color::named("chartreuse"));
}

TEST(Color, PatternColoursCompareByImage) {
    auto image = ui::Image::filled({2, 2}, Color::redColor());
    auto pattern = Color::pattern(image);
    EXPECT_TRUE(pattern.isPattern());
    EXPECT_EQ(pattern, Color::pattern(image));
    // Equal pixels are not enough: a second image object makes a different pattern.
    EXPECT_NE(pattern, Color::pattern(ui::Image::filled({2, 2}, Color::redColor())));
}
