#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImageSource.h"

using namespace ui;

namespace {

// 1-by-1 GIF frames with the given delays in hundredths of a second; a negative delay leaves out the
// frame's control block.
std::vector<std::uint8_t> gif(const std::vector<int>& centiseconds) {
    std::vector<std::uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0};
    for (int delay : centiseconds) {
        if (delay >= 0) {
            std::vector<std::uint8_t> control = {
                0x21, 0xf9, 4, 0, static_cast<std::uint8_t>(delay & 0xff), static_cast<std::uint8_t>(delay >> 8), 0, 0};
            bytes.insert(bytes.end(), control.begin(), control.end());
        }
        std::vector<std::uint8_t> frame = {0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0};
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    bytes.push_back(0x3b);
    return bytes;
}

TEST(ImageSource, GIFFramesKeepTheirOwnDelays) {
    auto source = ImageSource::create(gif({0, 7, 300, -1}));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->count(), 4u);
    using Properties = ImageSource::GIFProperties;
    EXPECT_EQ(source->gifPropertiesAtIndex(0), (Properties{0.1, 0.0}));  // a zero delay is clamped
    EXPECT_EQ(source->gifPropertiesAtIndex(1), (Properties{0.07, 0.07}));
    EXPECT_EQ(source->gifPropertiesAtIndex(2), (Properties{3.0, 3.0}));
    EXPECT_EQ(source->gifPropertiesAtIndex(3), Properties{});
    EXPECT_EQ(source->gifPropertiesAtIndex(4), std::nullopt);
    ASSERT_NE(source->imageAtIndex(3), nullptr);
    EXPECT_EQ(source->imageAtIndex(3)->size(), (Size{1, 1}));
    EXPECT_EQ(source->imageAtIndex(4), nullptr);
}

TEST(ImageSource, OtherImagesHaveFramesButNoGIFTimesAndJunkNoSource) {
    auto png = Image::filled({3, 2}, Color::redColor())->pngData();
    auto source = ImageSource::create(png);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->count(), 1u);
    EXPECT_EQ(source->gifPropertiesAtIndex(0), std::nullopt);
    EXPECT_EQ(ImageSource::create({'n', 'o', 'p', 'e'}), nullptr);
    EXPECT_EQ(ImageSource::create({}), nullptr);
}

TEST(ImageSource, DamagedOrOversizedImagesGiveNoSource) {
    // A PNG whose header reads but whose pixel data is damaged.
    auto png = Image::filled({40, 40}, Color::redColor())->pngData();
    auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, png.end());
    for (auto byte = idat + 4; byte < png.end() - 12; ++byte) *byte = 0x5A;
    EXPECT_EQ(ImageSource::create(png), nullptr);
    EXPECT_EQ(Image::fromData(png), nullptr);

    // A tiny GIF whose many 1-pixel frames each decode onto a 4096-by-4096 screen: gigabytes in all.
    auto large = gif(std::vector<int>(100, 5));
    large[6] = 0x00, large[7] = 0x10, large[8] = 0x00, large[9] = 0x10;
    EXPECT_LT(large.size(), 2500u);
    EXPECT_EQ(ImageSource::create(large), nullptr);
    EXPECT_EQ(Image::fromData(large), nullptr);

    // Sixty bytes declaring one 5000-by-5000 picture.
    auto still = gif({5});
    still[6] = 0x88, still[7] = 0x13, still[8] = 0x88, still[9] = 0x13;
    EXPECT_EQ(ImageSource::create(still), nullptr);
    EXPECT_EQ(Image::fromData(still), nullptr);
}

}  // namespace
