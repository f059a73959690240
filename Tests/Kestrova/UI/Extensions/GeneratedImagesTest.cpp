/*
 * Reads back pixels of images that are generated in code: gradients the size of the screen, tinted
 * copies and the letter placeholder. The gradient helpers take their size from the shared
 * application's device profile, so the size test changes that profile and puts it back afterwards.
 * The other tests sample single pixels and compare them with known colours.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Platform/UI/App/Application.h"

namespace {

// Components on the 0-255 scale, as the bitmap holds them.
struct RGB {
    int red, green, blue, alpha;
    bool operator==(const RGB&) const = default;
};

RGB pixel(const ui::Image& image, int x, int y) {
    auto c = image.pixelColor(x, y);
    // Rounding to the nearest byte keeps a value that lands just under a whole number from
    // dropping to the byte below. An alpha of 0.5 is 127.5 on this scale and becomes 128.
    auto byte = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    return {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)};
}

TEST(GeneratedImages, GradientsAreOnePixelPerPointOfTheScreen) {
    // Kept for restoring at the end, because other tests sample gradients at fixed points such as
    // x 370 or y 600, which must lie inside the image.
    auto savedProfile = ui::Application::shared().deviceProfile();
    for (auto screenClass :
         {ui::DeviceProfile::ScreenClass::fourPointSevenInch, ui::DeviceProfile::ScreenClass::plus}) {
        ui::Application::shared().setDeviceProfile(ui::DeviceProfile::forScreenClass(screenClass));
        auto size = ui::Application::shared().deviceProfile().screenSize;
        for (const auto& image :
             {setBlueNavBarGradient(), setBlueBackgroundGradient(), setBlueStatusBarOverlayGradient(),
              setRedNavBarGradient(), setRedNavBarGradientForBreachDetails()}) {
            ASSERT_NE(image, nullptr);
            // With a scale of 1 a pixel equals a point, so the pixel counts below can be compared
            // directly with the screen size in points.
            EXPECT_EQ(image->scale(), 1);
            EXPECT_EQ(image->pixelWidth(), size.width);
            EXPECT_EQ(image->pixelHeight(), size.height);
        }
    }
    ui::Application::shared().setDeviceProfile(savedProfile);
}

TEST(GeneratedImages, DirectionsPutTheStartColourLeftOrTop) {
    auto navBar = setRedNavBarGradient();  // horizontal
    EXPECT_EQ(pixel(*navBar, 0, 300), (RGB{20, 9, 65, 255}));
    EXPECT_EQ(pixel(*navBar, 0, 0), pixel(*navBar, 0, 600)) << "no change down a column";
    auto background = setBlueBackgroundGradient();  // vertical
    EXPECT_EQ(pixel(*background, 100, 0), (RGB{0, 8, 55, 255}));
    EXPECT_EQ(pixel(*background, 0, 200), pixel(*background, 370, 200)) << "no change along a row";
    auto blueBar = setBlueNavBarGradient();  // horizontal, into the palette's first blue
    EXPECT_EQ(pixel(*blueBar, 0, 300), (RGB{41, 60, 149, 255}));
    // The last column may stop just short of the gradient's end colour, so it is compared within
    // two steps of 255 and not exactly.
    auto right = blueBar->pixelColor(blueBar->pixelWidth() - 1, 300);
    EXPECT_NEAR(right.blue, palette::ui1().blue, 2 / 255.0);
    auto plain = imageWithGradient(ui::Color::blackColor(), ui::Color::whiteColor());
    EXPECT_EQ(pixel(*plain, 0, 10), (RGB{0, 0, 0, 255}));
    EXPECT_GT(pixel(*plain, 370, 10).red, 240) << "horizontal without the last argument";
}

TEST(GeneratedImages, TintingKeepsAlphaSizeAndScale) {
    // A fully clear image must stay clear after tinting. Its scale of 2 differs from the default,
    // so a tinted copy that lost the scale would be noticed.
    auto clear = ui::Image::filled({10, 6}, ui::Color::clearColor(), 2);
    auto tintedClear = color(*clear, ui::Color::redColor());
    EXPECT_EQ(tintedClear->size(), clear->size());
    EXPECT_EQ(tintedClear->scale(), 2);
    EXPECT_EQ(pixel(*tintedClear, 3, 3).alpha, 0);

    // The colour comes from the tint and the alpha from the icon: black gives 0, 0, 0, and the
    // icon's 0.5 reads as 128.
    auto icon = ui::Image::filled({4, 4}, ui::Color::rgba(0.2, 0.9, 0.4, 0.5));
    EXPECT_EQ(pixel(*color(*icon, ui::Color::blackColor()), 1, 1), (RGB{0, 0, 0, 128}));
}

TEST(GeneratedImages, TheLetterPlaceholderIsABlueCircle) {
    auto imageView = ui::ImageView::create();
    imageView->setFrame({0, 0, 30, 30});
    auto empty = placeHolderImage("", *imageView);
    ASSERT_NE(empty, nullptr);
    // The helper both returns the image and installs it in the view, so the two must be the same
    // object.
    EXPECT_EQ(imageView->image(), empty);
    EXPECT_EQ(empty->size(), (ui::Size{18, 18}));
    EXPECT_EQ(pixel(*empty, 9, 9), (RGB{69, 187, 229, 255}));
    // Half of the view's 30 point side. Together with clipping, this turns the square view into a
    // circle.
    EXPECT_EQ(imageView->layer().cornerRadius, 15);
    EXPECT_TRUE(imageView->clipsToBounds());

    auto letter = placeHolderImage("K", *imageView);
    // The exact shape of the letter is not fixed, so the search goes through all 18 by 18 pixels
    // and stops at the first one close to white. The circle itself is 69, 187, 229, so a red above
    // 200 with a blue above 250 cannot come from the background.
    bool white = false;
    for (int x = 0; x < 18 && !white; ++x)
        for (int y = 0; y < 18 && !white; ++y)
            white = pixel(*letter, x, y).blue > 250 && pixel(*letter, x, y).red > 200;
    EXPECT_TRUE(white) << "the letter is drawn in white";
}

}  // namespace
