#include <gtest/gtest.h>

#include <fstream>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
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

// A red square's PNG with its header whole and its pixel data cut short.
std::vector<std::uint8_t> cutShortPng() {
    auto png = ImageRenderer({40, 40})
                   .image([](ui::GraphicsContext& c) {
                       c.fill({0, 0, 40, 40}, Color::redColor());
                   })
                   ->pngData();
    png.resize(png.size() / 2);
    return png;
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The asset of that name in `folder`, the app's own resource folder put back after.
std::shared_ptr<Image> namedIn(const std::filesystem::path& folder, const std::string& name) {
    auto previous = Image::resourceFolder();
    Image::setResourceFolder(folder);
    auto image = Image::named(name);
    Image::setResourceFolder(previous);
    return image;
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
    ASSERT_TRUE(redDot()->writePNG(folder.path() / "dot@2x.png"));
    auto image = namedIn(folder.path(), "dot");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->size(), (ui::Size{10, 10}));
}

// Named assets are decoded when first drawn or read, from the bytes read when they were named.
TEST(Image, NamedAssetKeepsItsPixelsWhenItsFileGoes) {
    testsupport::TemporaryFolder folder;
    ASSERT_TRUE(redDot()->writePNG(folder.path() / "dot@2x.png"));
    auto image = namedIn(folder.path(), "dot");
    std::filesystem::remove(folder.path() / "dot@2x.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size{10, 10}));
    auto drawn = ImageRenderer({10, 10}).image([&](ui::GraphicsContext& c) { c.drawImage(*image, {0, 0, 10, 10}); });
    EXPECT_EQ(drawn->pixelColor(5, 5), Color::redColor());
    EXPECT_EQ(image->pixelColor(10, 10), Color::redColor());
    EXPECT_EQ(image->withRenderingMode(Image::RenderingMode::alwaysTemplate)->pixelColor(10, 10), Color::redColor());
}

TEST(Image, TruncatedNamedAssetKeepsItsSizeAndShowsBlank) {
    testsupport::TemporaryFolder folder;
    auto png = cutShortPng();
    ASSERT_GT(png.size(), 30u);
    writeBytes(folder.path() / "cut.png", png);
    auto image = namedIn(folder.path(), "cut");
    ASSERT_TRUE(image);
    platform::testing::ConsoleCapture console;
    EXPECT_EQ(image->size(), (ui::Size{40, 40}));
    EXPECT_TRUE(console.lines().empty()) << "the size comes from the header, nothing is decoded for it";
    EXPECT_EQ(image->pixelColor(20, 20).alpha, 0);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->pixelColor(39, 39).alpha, 0);
    ASSERT_EQ(console.lines().size(), 1u) << "said once, on the first decode";
    EXPECT_NE(console.lines()[0].find("could not be decoded"), std::string::npos);
}

// A PNG asset goes to Qt's own decoder: no image plugin (the SVG one and the library under it among them) is
// loaded to be asked whether it can read one, for its size or for its pixels.
TEST(ImagePlugins, APngAssetLoadsNone) {
    auto mapped = [](const std::string& library) {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);)
            if (line.find(library) != std::string::npos) return true;
        return false;
    };
    // Run as its own ctest test, in a process of its own; in a run of the whole program an earlier test may have.
    if (mapped("libqsvg")) GTEST_SKIP() << "an earlier test of this process loaded the image plugins";
    // A bundled asset: a PNG written here would go through Qt's image writer, which asks the plugins itself.
    std::string name;
    for (const auto& entry : std::filesystem::directory_iterator(Image::resourceFolder() / "Images")) {
        if (entry.path().extension() != ".png") continue;
        name = entry.path().stem().string();
        if (name.ends_with("@2x") || name.ends_with("@3x")) name.resize(name.size() - 3);
        break;
    }
    ASSERT_FALSE(name.empty());
    auto image = Image::named(name);
    ASSERT_TRUE(image);
    EXPECT_GT(image->pixelWidth(), 0);
    image->pixelColor(0, 0);  // the pixels decoded
    EXPECT_FALSE(mapped("libqsvg"));
    EXPECT_FALSE(mapped("libqjpeg"));
}

// A view the window shows begins to decode its asset before any frame draws it; one placed beyond the window's
// edge leaves its asset to the first draw. The assets are cut short, so each decode says so on the console.
TEST(Image, AViewShownInAWindowDecodesItsAssetAheadOfTheFirstFrame) {
    testsupport::TemporaryFolder folder;
    const auto png = cutShortPng();
    for (const char* name : {"shown.png", "beyond.png"}) writeBytes(folder.path() / name, png);
    auto shownImage = namedIn(folder.path(), "shown");
    auto beyondImage = namedIn(folder.path(), "beyond");
    ASSERT_TRUE(shownImage && beyondImage);

    // Never made visible, the window draws nothing.
    auto window = ui::Window::create({0, 0, 375, 667});
    auto page = ui::View::create({0, 0, 375, 300});
    auto laterPage = ui::View::create({375, 0, 375, 300});
    auto shown = ui::ImageView::create(shownImage);
    auto beyond = ui::ImageView::create(beyondImage);
    page->addSubview(shown);
    laterPage->addSubview(beyond);
    platform::testing::ConsoleCapture console;
    window->addSubview(page);
    window->addSubview(laterPage);
    platform::testing::VirtualRunLoop::shared().runUntilIdle();
    ASSERT_EQ(console.lines().size(), 1u) << "only the shown view's asset is decoded";

    EXPECT_EQ(beyondImage->pixelColor(20, 20).alpha, 0);
    EXPECT_EQ(console.lines().size(), 2u) << "the other when its pixels are first asked for";
    EXPECT_EQ(shownImage->pixelColor(20, 20).alpha, 0);
    EXPECT_EQ(console.lines().size(), 2u) << "each asset decodes once";
}

// Drawing skips only what the clip or the canvas's edge hides whole: an image partly in view draws its part.
TEST(Image, DrawingSkipsOnlyImagesHiddenWhole) {
    auto image = ImageRenderer({10, 10}).image([](ui::GraphicsContext& c) {
        c.fill({0, 0, 10, 10}, Color::redColor());
    });
    struct Case {
        const char* what;
        ui::Rect clip;
        ui::Rect target;
        ui::Point probe;
    };
    const Case cases[] = {
        {"inside the clip", {0, 0, 20, 20}, {0, 0, 10, 10}, {5, 5}},
        {"across the clip's edge", {0, 0, 10, 20}, {5, 0, 10, 10}, {7, 5}},
        {"across the canvas's edge", {0, 0, 20, 20}, {15, 15, 10, 10}, {17, 17}},
        {"across the canvas's left edge", {-40, -40, 100, 100}, {-5, 0, 10, 10}, {2, 5}},
    };
    for (const auto& c : cases) {
        auto drawn = ImageRenderer({20, 20}).image([&](ui::GraphicsContext& context) {
            context.clip(c.clip);
            context.drawImage(*image, c.target);
        });
        EXPECT_EQ(drawn->pixelColor(static_cast<int>(c.probe.x), static_cast<int>(c.probe.y)), Color::redColor())
            << c.what;
    }
    // Where the image lands counts, not where the transform starts from: halved, a target at (30, 30), beyond
    // the canvas as given, lands at (15, 15), inside it.
    auto scaled = ImageRenderer({20, 20}).image([&](ui::GraphicsContext& context) {
        context.concatenate(ui::AffineTransform::scale(0.5, 0.5));
        context.drawImage(*image, {30, 30, 10, 10});
    });
    EXPECT_EQ(scaled->pixelColor(17, 17), Color::redColor());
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

// A template image drawn in one tint and then another shows each in its own.
TEST(Image, ATemplateImageDrawnInTurnInTwoTintsShowsEach) {
    auto image = redDot()->withRenderingMode(Image::RenderingMode::alwaysTemplate);
    for (const auto& tint : {Color::blueColor(), Color::greenColor(), Color::blueColor()}) {
        auto drawn = ImageRenderer({10, 10}, 2).image([&](ui::GraphicsContext& c) {
            c.drawImage(*image, {0, 0, 10, 10}, &tint);
        });
        EXPECT_EQ(drawn->pixelColor(10, 10), tint);
    }
}
