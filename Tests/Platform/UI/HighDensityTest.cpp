// On a screen of more than one pixel per point (QT_SCALE_FACTOR=2: ctest runs this test a second time so), the
// window's widget shows text, images and the sphere drawn at the screen's density, not a one-pixel-per-point
// picture scaled up. The screenshot of what the widget shows is written for a person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Platform/Scene/SceneView.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Tests/Support/DemoGlobe.h"
#include "Tests/Support/ScreenTestSupport.h"

using namespace ui;

namespace {

// How far two pictures of one size differ: the mean over every pixel of the largest channel difference (0 to 1).
double meanDifference(const Image& a, const Image& b) {
    double total = 0;
    const int width = a.pixelWidth(), height = static_cast<int>(std::lround(a.size().height * a.scale()));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            total += std::max({std::fabs(p.red - q.red), std::fabs(p.green - q.green), std::fabs(p.blue - q.blue)});
        }
    }
    return total / (static_cast<double>(width) * height);
}

// The picture drawn at one pixel a point, shown at `scale` with every pixel repeated: a screen that scales the
// picture up instead of drawing at its density shows this, or a smoothed copy of it.
double differenceFromScaledUp(const Image& shown, const Image& onePixelAPoint, int scale) {
    double total = 0;
    const int width = shown.pixelWidth(), height = static_cast<int>(std::lround(shown.size().height * shown.scale()));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color p = shown.pixelColor(x, y), q = onePixelAPoint.pixelColor(x / scale, y / scale);
            total += std::max({std::fabs(p.red - q.red), std::fabs(p.green - q.green), std::fabs(p.blue - q.blue)});
        }
    }
    return total / (static_cast<double>(width) * height);
}

}  // namespace

TEST(HighDensity, TextImagesAndTheSphereAreDrawnAtTheScreensDensity) {
    auto screen = ViewController::create();
    screen->view()->setBackgroundColor(Color::rgb(0x10172A));
    auto demo = testsupport::makeDemoGlobe(120);
    demo.view->setFrame({0, 180, 375, 487});
    screen->view()->addSubview(demo.view);
    auto title = Label::create();
    title->setFrame({20, 30, 335, 40});
    title->setText("Your footprint: 120 accounts");
    title->setTextColor(Color::whiteColor());
    title->setFont(Font::systemFont(22, Font::Weight::bold));
    screen->view()->addSubview(title);
    auto detail = Label::create();
    detail->setFrame({20, 70, 335, 20});
    detail->setText("Drawn at the screen's density, every edge sharp");
    detail->setTextColor(Color::whiteColor());
    detail->setFont(Font::systemFont(12));
    screen->view()->addSubview(detail);
    auto logo = ImageView::create(Image::named("kestrovaLogo"));
    ASSERT_TRUE(logo->image()) << "the package's logo";
    logo->setFrame({20, 100, 220, 56});
    screen->view()->addSubview(logo);

    auto driver = ui::testing::UITestDriver::show(screen);
    driver.settle();
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    const double density = factor ? std::atof(factor) : 1.0;
    auto shown = driver.grabScreen();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->writePNG(testsupport::screenshotPath(
        "HighDensity", "TextImagesAndSphereAt" + std::to_string(static_cast<int>(density)) + "PixelsAPoint")));
    EXPECT_EQ(shown->scale(), density) << "the screen's density";
    EXPECT_EQ(shown->size(), driver.window()->bounds().size) << "the whole screen, in points";
    EXPECT_EQ(shown->pixelWidth(), static_cast<int>(std::lround(375 * density))) << "a pixel of the screen a pixel";

    // What the widget shows is the window drawn at that density...
    auto drawnAtDensity = driver.window()->snapshot(density);
    EXPECT_LT(meanDifference(*shown, *drawnAtDensity), 0.01);
    // ...and, where that is more than one, not the picture of one pixel a point made larger.
    if (density >= 2) {
        auto onePixelAPoint = driver.window()->snapshot(1);
        EXPECT_GT(differenceFromScaledUp(*shown, *onePixelAPoint, static_cast<int>(density)),
                  3 * meanDifference(*shown, *drawnAtDensity) + 0.002);
    }
}
