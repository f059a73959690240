#include <gtest/gtest.h>

#include <fstream>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Tests/Support/TestSupport.h"

using ui::Color;
using ui::Image;
using ui::ImageRenderer;

namespace {
std::shared_ptr<Image> redDot() {
    return ImageRenderer({10, 10}, 2).image([](ui::GraphicsContext& c) {
        c.fillEllipse({0, 0, 10, 10}, Color::redColor());
    });
}
}  // namespace

TEST(Image, RendererDrawsAtScaleAndPngRoundTrips) {
    auto image = redDot();
    EXPECT_EQ(image->size(), (ui::Size{10, 10}));
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->pixelColor(10, 10), Color::redColor());
    EXPECT_EQ(image->pixelColor(0, 0).alpha, 0);
    auto decoded = Image::fromData(image->pngData(), 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), image->size());
    EXPECT_EQ(decoded->pixelColor(10, 10), Color::redColor());
}

TEST(Image, UndecodableBytesAndMissingAssetsGiveNull) {
    EXPECT_FALSE(Image::fromData({}));
    EXPECT_FALSE(Image::fromData({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
    EXPECT_FALSE(Image::fromFile("/nonexistent/file.png"));
    EXPECT_FALSE(Image::named("no-such-asset"));
    EXPECT_FALSE(Image::named("../Fonts/Inter-Regular"));
}

TEST(Image, NamedAssetsComeFromTheResourceFolderWithTheirScale) {
    testsupport::TemporaryFolder folder;
    auto previous = Image::resourceFolder();
    ASSERT_TRUE(redDot()->writePNG(folder.path() / "dot@2x.png"));
    Image::setResourceFolder(folder.path());
    auto image = Image::named("dot");
    Image::setResourceFolder(previous);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->size(), (ui::Size{10, 10}));
}

TEST(Image, TemplateImagesTakeTheTintAndKeepTheirAlpha) {
    auto image = redDot()->withRenderingMode(Image::RenderingMode::alwaysTemplate);
    EXPECT_EQ(image->renderingMode(), Image::RenderingMode::alwaysTemplate);
    auto drawn = ImageRenderer({10, 10}).image([&](ui::GraphicsContext& c) {
        Color tint = Color::blueColor();
        c.drawImage(*image, {0, 0, 10, 10}, &tint);
    });
    EXPECT_EQ(drawn->pixelColor(5, 5), Color::blueColor());
    EXPECT_EQ(drawn->pixelColor(0, 0).alpha, 0);
    EXPECT_EQ(redDot()->tinted(Color::greenColor())->pixelColor(10, 10), Color::greenColor());
}

TEST(Image, AnimatedGifKeepsFramesAndDelays) {
    // A two-frame 1×1 GIF: red for 0.2 s, then blue for 0.3 s.
    const std::vector<std::uint8_t> gif = {
        'G', 'I',  'F',  '8',  '9',  'a',  1,   0,    1,    0,   0x80, 0,    0,    0xFF, 0,    0,   0,
        0,   0xFF, 0x21, 0xFF, 0x0B, 'N',  'E', 'T',  'S',  'C', 'A',  'P',  'E',  '2',  '.',  '0', 3,
        1,   0,    0,    0,    0x21, 0xF9, 4,   0,    20,   0,   0,    0,    0x2C, 0,    0,    0,   0,
        1,   0,    1,    0,    0,    2,    2,   0x44, 0x01, 0,   0x21, 0xF9, 4,    0,    30,   0,   0,
        0,   0x2C, 0,    0,    0,    0,    1,   0,    1,    0,   0,    2,    2,    0x4C, 0x01, 0,   0x3B};
    auto image = Image::fromData(gif);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->frames().size(), 2u);
    EXPECT_NEAR(image->duration(), 0.5, 1e-9);
    EXPECT_EQ(image->frames()[0]->pixelColor(0, 0), Color::redColor());
    EXPECT_EQ(image->frames()[1]->pixelColor(0, 0), Color::blueColor());
}

TEST(Image, PatternColourTilesTheImage) {
    auto tile = ImageRenderer({2, 2}).image([](ui::GraphicsContext& c) {
        c.fill({0, 0, 1, 2}, Color::redColor());
        c.fill({1, 0, 1, 2}, Color::blueColor());
    });
    auto drawn = ImageRenderer({6, 2}).image([&](ui::GraphicsContext& c) {
        c.fill({0, 0, 6, 2}, Color::pattern(tile));
    });
    EXPECT_EQ(drawn->pixelColor(4, 1), Color::redColor());
    EXPECT_EQ(drawn->pixelColor(5, 1), Color::blueColor());
}
