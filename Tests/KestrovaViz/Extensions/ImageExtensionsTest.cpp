/*
 * Tests the image helpers by drawing small pictures in flat colours and sampling single pixels of
 * the result. halves() supplies a picture whose sides differ, so that mirroring and stretching
 * show up in the samples, and near() compares colours with some slack. Samples are taken at pixel
 * positions, not points, which matters for pictures of scale 2.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Extensions/ImageExtensions.h"
#include "Platform/UI/Drawing/GraphicsContext.h"

using namespace viz;

namespace {

// The margin of 0.02 is about 5 steps out of 255, enough for small rounding differences but far
// too little to confuse two of the test colours.
bool near(const ui::Color& a, const ui::Color& b) {
    return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 && std::abs(a.blue - b.blue) < 0.02 &&
           std::abs(a.alpha - b.alpha) < 0.02;
}

// Red on the left half, blue on the right.
std::shared_ptr<ui::Image> halves(ui::Size size, double scale = 1.0) {
    return ui::ImageRenderer(size, scale).image([&](ui::GraphicsContext& context) {
        context.fill({0, 0, size.width / 2, size.height}, ui::Color::redColor());
        context.fill({size.width / 2, 0, size.width / 2, size.height}, ui::Color::blueColor());
    });
}

}  // namespace

TEST(ImageExtensions, ResizingFitsTheLongerSideAndRoundsInsideTheInsets) {
    // The longer side becomes 100 and the other keeps the ratio, so {200, 100} is halved. Smaller
    // sources are enlarged as well: {80, 80} grows to {100, 100}.
    struct Case {
        ui::Size source, expected;
    } cases[] = {{{200, 100}, {100, 50}}, {{100, 200}, {50, 100}}, {{80, 80}, {100, 100}}};
    for (const auto& c : cases) {
        auto image = resizeImage(*ui::Image::filled(c.source, ui::Color::redColor()), 100, false);
        EXPECT_EQ(image->size().width, c.expected.width);
        EXPECT_EQ(image->size().height, c.expected.height);
    }
    auto round = resizeImage(*ui::Image::filled({50, 50}, ui::Color::redColor()), 100, false,
                             ui::ContentMode::scaleAspectFit, 10, true);
    // Insets of 10 leave a circle of radius 40 around (50, 50). The pixel (14, 14) is within the
    // insets but 36 * sqrt(2), about 51, from the centre, so it must be clear.
    EXPECT_TRUE(near(round->pixelColor(50, 50), ui::Color::redColor()));
    EXPECT_EQ(round->pixelColor(5, 50).alpha, 0);   // inside the insets
    EXPECT_EQ(round->pixelColor(14, 14).alpha, 0);  // a corner outside the circle
}

TEST(ImageExtensions, MaskingFlippingAndMerging) {
    auto source = halves({30, 30}, 2.0);
    auto mask = maskWithColor(*source, ui::Color::greenColor());
    ASSERT_TRUE(mask);
    // The source is 30 points at scale 2, hence 60 pixels wide. The mask keeps the size in points
    // but comes out at scale 1, with 30 pixels.
    EXPECT_EQ(mask->pixelWidth(), 30);
    EXPECT_EQ(mask->scale(), 1.0);
    EXPECT_TRUE(near(mask->pixelColor(3, 3), ui::Color::greenColor()));

    auto mirrored = flipped(*source);
    EXPECT_EQ(mirrored->scale(), 2.0);
    // At 60 pixels wide, x = 5 lies in the left half and x = 55 in the right, and the two colours
    // have changed places.
    EXPECT_TRUE(near(mirrored->pixelColor(5, 30), ui::Color::blueColor()));
    EXPECT_TRUE(near(mirrored->pixelColor(55, 30), ui::Color::redColor()));

    // The top image is stretched into the receiver's size.
    auto merged = mergeWith(*ui::Image::filled({20, 20}, ui::Color::whiteColor()), *halves({100, 100}));
    EXPECT_EQ(merged->size().width, 20);
    EXPECT_TRUE(near(merged->pixelColor(2, 10), ui::Color::redColor()));
    EXPECT_TRUE(near(merged->pixelColor(18, 10), ui::Color::blueColor()));

    auto gray = grayscale(*source);
    ASSERT_TRUE(gray);
    const auto pixel = gray->pixelColor(2, 2);
    // The sampled pixel is pure red in the source, so equal channels can only come from the
    // conversion.
    EXPECT_NEAR(pixel.red, pixel.blue, 0.02);
    EXPECT_NEAR(pixel.red, pixel.green, 0.02);

    auto layer = caLayer(source);
    // The frame is measured in points: 30, although the source has 60 pixels across.
    EXPECT_EQ(layer->frame.width(), 30);
    EXPECT_EQ(layer->contents, source);
}

TEST(ImageExtensions, LetterLogosAreMirroredDiscsInsideTheirInsets) {
    const auto font = ui::Font::systemFont(40);
    auto logo = createLetterLogoImage("L", {100, 100}, font);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size().width, 100);
    EXPECT_GT(logo->pixelColor(50, 25).alpha, 0.9);
    // A clear pixel at (50, 15) means that the disc reaches less than 35 from the centre. The
    // pixel (22, 22) is 28 * sqrt(2), about 40, away and so lies outside it too.
    EXPECT_EQ(logo->pixelColor(50, 15).alpha, 0);
    EXPECT_EQ(logo->pixelColor(22, 22).alpha, 0);

    // Insets wider than the image fall back to a small text box; the oval is still whole.
    auto letter =
        imageWithLetter("A", {40, 40}, ui::Color::redColor(), ui::Color::whiteColor(), {0, 30, 0, 30}, font, false);
    // The side insets add up to 60 on a width of 40, which would leave the text a width of -20.
    // The oval ignores them: x = 35 is only 15 from the centre and still red.
    EXPECT_TRUE(near(letter->pixelColor(35, 20), ui::Color::redColor()));
    EXPECT_EQ(letter->pixelColor(1, 1).alpha, 0);

    auto roundLogo = logoImage(*halves({50, 50}), {100, 100}, nullptr, 0);
    // The source is red on its left, so blue at x = 20 shows that the logo has been mirrored.
    EXPECT_TRUE(near(roundLogo->pixelColor(20, 50), ui::Color::blueColor()));
}
