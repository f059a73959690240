#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImagePreparation.h"
#include "Tests/Support/TestSupport.h"

using ui::Color;
using ui::Image;
using ui::ImageRenderer;

namespace {

// Named assets come from a folder of the test's own; the app's is put back after, which lets go of what was named.
class NamedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = Image::resourceFolder();
        Image::setResourceFolder(folder_.path());
    }
    void TearDown() override { Image::setResourceFolder(previous_); }

    // A picture of rings in several colours, so that its pixels are not one run the decoder skips through.
    std::filesystem::path writeRings(const std::string& name, int side) {
        auto image = ImageRenderer({static_cast<double>(side), static_cast<double>(side)}).image([&](auto& context) {
            const Color colours[] = {Color::redColor(), Color::greenColor(), Color::blueColor(), Color::whiteColor()};
            for (int ring = 0; ring * 6 < side / 2; ++ring) {
                const double inset = ring * 6.0;
                context.fillEllipse({inset, inset, side - 2 * inset, side - 2 * inset}, colours[ring % 4]);
            }
        });
        auto path = folder_.path() / (name + ".png");
        EXPECT_TRUE(image->writePNG(path));
        return path;
    }

    // The PNG of an image drawn small, so two drawings compare by their bytes.
    static std::vector<std::uint8_t> drawnSmall(const Image& image) {
        return ImageRenderer({64, 64})
            .image([&](ui::GraphicsContext& context) {
                context.drawImage(image, {0, 0, 64, 64});
            })
            ->pngData();
    }

    testsupport::TemporaryFolder folder_;

private:
    std::filesystem::path previous_;
};

}  // namespace

// The small assets named last stay held after every screen lets go of them, up to the budget, the oldest going
// first; naming one again makes it the newest. A larger one is held only by whoever shows it.
TEST_F(NamedAssets, TheRecentlyNamedSmallOnesStayWithinTheirBudget) {
    constexpr int side = 200;
    constexpr std::size_t bytes = side * side * 4;
    static_assert(bytes <= ui::smallAssetBytes);
    const std::size_t fitting = ui::recentAssetsBytes / bytes;
    const std::size_t count = fitting + 3;
    std::vector<std::weak_ptr<Image>> named;
    for (std::size_t index = 0; index <= count; ++index) writeRings("icon" + std::to_string(index), side);
    for (std::size_t index = 0; index < count; ++index) named.push_back(Image::named("icon" + std::to_string(index)));

    auto held = [&] {
        std::vector<bool> alive;
        for (const auto& image : named) alive.push_back(!image.expired());
        return alive;
    };
    std::vector<bool> expected(count, true);
    for (std::size_t index = 0; index < count - fitting; ++index) expected[index] = false;
    EXPECT_EQ(held(), expected) << "the newest " << fitting << " stay";

    const std::size_t oldest = count - fitting;
    EXPECT_EQ(Image::named("icon" + std::to_string(oldest)), named[oldest].lock()) << "the one held, named again";
    named.push_back(Image::named("icon" + std::to_string(count)));
    expected[oldest + 1] = false;
    expected.push_back(true);
    EXPECT_EQ(held(), expected) << "the one named again stays; the next oldest goes";

    writeRings("picture", 300);
    static_assert(300 * 300 * 4 > ui::smallAssetBytes);
    std::weak_ptr<Image> large = Image::named("picture");
    EXPECT_TRUE(large.expired());
    EXPECT_EQ(held(), expected) << "a large picture pushes out no icon";
}

// Decoded ahead on a background queue, an asset is held decoded: the first frame that draws it decodes nothing.
// Its pixels are those the file decoded at once gives. The cut-short asset says on the console when it decodes.
TEST_F(NamedAssets, AnAssetDecodedAheadDrawsTheSamePixelsWithoutDecodingAgain) {
    const auto path = writeRings("rings", 120);
    auto png = ImageRenderer({40, 40})
                   .image([](ui::GraphicsContext& c) {
                       c.fill({0, 0, 40, 40}, Color::redColor());
                   })
                   ->pngData();
    png.resize(png.size() / 2);
    std::ofstream(folder_.path() / "cut.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    platform::testing::ConsoleCapture console;
    ui::prepareNamedImagesToDraw({"cut", "rings"});
    EXPECT_TRUE(console.lines().empty()) << "nothing is decoded on the calling thread";
    platform::testing::VirtualRunLoop::shared().runUntilIdle();
    ASSERT_EQ(console.lines().size(), 1u) << "the background queue decoded the cut asset";

    auto cut = Image::named("cut");
    ASSERT_TRUE(cut);
    drawnSmall(*cut);
    EXPECT_EQ(console.lines().size(), 1u) << "drawn, it is not decoded again";

    auto rings = Image::named("rings");
    auto atOnce = Image::fromFile(path);
    ASSERT_TRUE(rings && atOnce);
    EXPECT_EQ(drawnSmall(*rings), drawnSmall(*atOnce));
}

// A frame that draws an asset while another thread decodes it waits for those pixels and draws them; two threads
// naming one asset at once share one image.
TEST_F(NamedAssets, ADrawWhileAnotherThreadDecodesWaitsAndDrawsItsPixels) {
    const auto path = writeRings("large", 1600);
    const auto expected = drawnSmall(*Image::fromFile(path));
    for (int round = 0; round < 3; ++round) {
        Image::setResourceFolder(folder_.path());  // lets go of what was named, so each round decodes anew
        std::shared_ptr<Image> elsewhere;
        std::thread decoder([&] {
            elsewhere = Image::named("large");
            if (elsewhere) ui::prepareImageToDraw(*elsewhere);
        });
        auto here = Image::named("large");
        ASSERT_TRUE(here);
        const auto drawn = drawnSmall(*here);
        decoder.join();
        EXPECT_EQ(elsewhere, here);
        EXPECT_EQ(drawn, expected);
    }
}
