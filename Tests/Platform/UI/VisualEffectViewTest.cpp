#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/UI/App/Window.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Views/VisualEffectView.h"
#include "Tests/Support/TestSupport.h"

using namespace ui;

namespace {
// Black on the left of x = 100, white on the right, and a blur over 60…140
// straddling the edge; the window is grabbed at one pixel per point.
struct BlurScreen {
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<VisualEffectView> blur;
    ui::testing::UITestDriver driver = ui::testing::UITestDriver::show(controller);
    testsupport::TemporaryFolder folder;

    BlurScreen() {
        auto root = controller->view();
        root->setBackgroundColor(Color::whiteColor());
        auto black = View::create({0, 0, 100, 200});
        black->setBackgroundColor(Color::blackColor());
        root->addSubview(black);
        blur = VisualEffectView::create(BlurEffect{BlurEffect::Style::light}, {60, 0, 80, 200});
        root->addSubview(blur);
        driver.settle();
    }

    std::shared_ptr<Image> grab() {
        auto path = folder.path() / "screen.png";
        if (!driver.grab(path, 1)) return nullptr;
        return Image::fromFile(path);
    }
};

double brightness(const Image& image, int x, int y = 100) { return image.pixelColor(x, y).green; }
}  // namespace

// A panel held at a few percent of the blur (the footprint's account list stands at 8 %) still reads as frosted:
// thin bright strokes behind it, like a sphere's labels and markers, are smeared to a faint even glow.
TEST(VisualEffectView, AFewPercentOfTheBlurStillSmearsThinStrokesBehindIt) {
    auto controller = ViewController::create();
    auto driver = ui::testing::UITestDriver::show(controller);
    testsupport::TemporaryFolder folder;
    auto root = controller->view();
    root->setBackgroundColor(Color::blackColor());
    for (int stroke = 0; stroke < 20; ++stroke) {
        auto line = View::create({20.0 + 8.0 * stroke, 0, 2, 200});
        line->setBackgroundColor(Color::whiteColor());
        root->addSubview(line);
    }
    auto blur = VisualEffectView::create(BlurEffect{BlurEffect::Style::light}, {0, 0, 200, 200});
    blur->setIntensity(0.08);
    root->addSubview(blur);
    driver.settle();
    auto path = folder.path() / "strokes.png";
    ASSERT_TRUE(driver.grab(path, 1));
    auto image = Image::fromFile(path);
    ASSERT_TRUE(image);
    double darkest = 1, brightest = 0;
    for (int x = 60; x < 140; ++x) {
        darkest = std::min(darkest, brightness(*image, x));
        brightest = std::max(brightest, brightness(*image, x));
    }
    EXPECT_LT(brightest - darkest, 0.1) << "the strokes behind still show through the blur";
    EXPECT_GT(VisualEffectView::blurRadius(0.08), VisualEffectView::fullBlurRadius / 3);
    EXPECT_DOUBLE_EQ(VisualEffectView::blurRadius(1), VisualEffectView::fullBlurRadius);
}

TEST(VisualEffectView, BlursWhatLiesBehindItWithinItsFrameOnlyAndMoreAtHigherIntensity) {
    BlurScreen s;
    double previousContrast = 2;
    for (double intensity : {0.0, 0.3, 1.0}) {
        SCOPED_TRACE(intensity);
        s.blur->setIntensity(intensity);
        auto image = s.grab();
        ASSERT_TRUE(image);
        double contrast = brightness(*image, 102) - brightness(*image, 97);
        if (intensity == 0) {
            EXPECT_DOUBLE_EQ(brightness(*image, 97), 0);
            EXPECT_DOUBLE_EQ(brightness(*image, 102), 1);
        } else {
            // The wash alone would leave the black side at its own brightness; the blur brings white in.
            double wash = VisualEffectView::tint(BlurEffect::Style::light).alpha * intensity;
            EXPECT_GT(brightness(*image, 97), wash + 0.1);
            EXPECT_LT(contrast, previousContrast);
        }
        previousContrast = contrast;
        // Outside the frame nothing changes, however close to it.
        EXPECT_DOUBLE_EQ(brightness(*image, 58), 0);
        EXPECT_DOUBLE_EQ(brightness(*image, 142), 1);
    }

    // No effect shows nothing, whatever the intensity held.
    s.blur->setEffect(std::nullopt);
    auto image = s.grab();
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(brightness(*image, 97), 0);
    EXPECT_DOUBLE_EQ(s.blur->intensity(), 1);
}

// A frame that leaves what lies behind the blur as it was shows the blur it showed; one where it changed blurs
// what is there now, as a blur drawn afresh over it does.
TEST(VisualEffectView, FollowsWhatLiesBehindItFromFrameToFrame) {
    BlurScreen s;
    auto first = s.grab();
    ASSERT_TRUE(first);
    EXPECT_EQ(s.grab()->pngData(), first->pngData());
    auto black = s.controller->view()->subviews().front();
    black->setFrame({0, 0, 80, 200});
    s.driver.settle();
    auto moved = s.grab();
    ASSERT_TRUE(moved);
    EXPECT_GT(brightness(*moved, 90), brightness(*first, 90) + 0.1) << "white now behind x 80…100";

    BlurScreen fresh;
    fresh.controller->view()->subviews().front()->setFrame({0, 0, 80, 200});
    fresh.driver.settle();
    EXPECT_EQ(fresh.grab()->pngData(), moved->pngData());
}

TEST(VisualEffectView, ContentStaysSharpOnTopOfTheBlur) {
    BlurScreen s;
    auto dot = View::create({36, 96, 4, 8});  // content coordinates: x 96…100 on screen, on the black side
    dot->setBackgroundColor(Color::redColor());
    s.blur->contentView()->addSubview(dot);
    s.blur->setFrame({60, 0, 120, 200});
    s.driver.settle();
    EXPECT_EQ(s.blur->contentView()->frame(), (Rect{0, 0, 120, 200}));
    auto image = s.grab();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelColor(98, 100), Color::redColor());
}

TEST(VisualEffectView, IntensityAndEffectAnimateInVirtualTime) {
    BlurScreen s;
    s.blur->setEffect(std::nullopt);
    s.blur->setIntensity(0.5);
    EXPECT_DOUBLE_EQ(s.blur->presentationIntensity(), 0);

    bool finished = false;
    AnimationOptions linear;
    linear.curve = AnimationOptions::Curve::linear;
    View::animate(
        1.0, 0, linear, [&] { s.blur->setEffect(BlurEffect{BlurEffect::Style::dark}); },
        [&](bool done) { finished = done; });
    EXPECT_EQ(s.blur->effect(), (BlurEffect{BlurEffect::Style::dark}));
    s.driver.advance(0.5);
    EXPECT_NEAR(s.blur->presentationIntensity(), 0.25, 0.02);
    s.driver.advance(0.6);
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(s.blur->presentationIntensity(), 0.5);

    // Held part-way, then run on to full and faded out, each from where it stands.
    View::animate(0.4, 0, linear, [&] { s.blur->setIntensity(1); });
    s.driver.advance(0.2);
    EXPECT_NEAR(s.blur->presentationIntensity(), 0.75, 0.02);
    View::animate(0.4, 0, linear, [&] { s.blur->setEffect(std::nullopt); });
    s.driver.advance(0.2);
    EXPECT_NEAR(s.blur->presentationIntensity(), 0.375, 0.03);
    // A fading blur still draws in the style it had.
    auto image = s.grab();
    ASSERT_TRUE(image);
    EXPECT_LT(brightness(*image, 102), 0.9);
    s.driver.advance(0.3);
    EXPECT_DOUBLE_EQ(s.blur->presentationIntensity(), 0);
}

namespace {
// Coloured stripes behind a blur over 40…200 × 40…240, a small red square somewhere behind or beside it.
struct StripedScreen {
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<View> square = View::create();
    std::shared_ptr<VisualEffectView> blur;
    ui::testing::UITestDriver driver = ui::testing::UITestDriver::show(controller);
    testsupport::TemporaryFolder folder;

    StripedScreen(const Rect& squareFrame, double intensity) {
        auto root = controller->view();
        root->setBackgroundColor(Color::whiteColor());
        const Color colours[] = {Color::blackColor(), Color::rgba(0.1, 0.5, 0.9, 1), Color::rgba(0.9, 0.8, 0.1, 1),
                                 Color::rgba(0.2, 0.7, 0.3, 0.6)};
        for (int stripe = 0; stripe < 12; ++stripe) {
            auto view = View::create({0, 14.0 + 23.0 * stripe, 240, 9});
            view->setBackgroundColor(colours[stripe % 4]);
            root->addSubview(view);
        }
        square->setBackgroundColor(Color::redColor());
        square->setFrame(squareFrame);
        root->addSubview(square);
        blur = VisualEffectView::create(BlurEffect{BlurEffect::Style::dark}, {40, 40, 160, 200});
        blur->setIntensity(intensity);
        root->addSubview(blur);
        driver.settle();
    }

    std::vector<std::uint8_t> grab(double scale) {
        auto path = folder.path() / "screen.png";
        if (!driver.grab(path, scale)) return {};
        auto image = Image::fromFile(path);
        return image ? image->pngData() : std::vector<std::uint8_t>();
    }
};
}  // namespace

// Where only part of what lies behind a blur changes from one frame to the next (a sphere turning behind an
// alert), the screen shows what a blur drawn afresh over the new backdrop shows, wherever the change lies: inside
// the frame, across its edge, beside it within the blur's reach, at the screen's corner, far from it, over most of
// it; and when the blur's strength changes too.
TEST(VisualEffectView, ShowsWhatAFreshBlurShowsWhereverWhatLiesBehindItChanges) {
    struct Step {
        const char* where;
        Rect square;
        double intensity;
    };
    const Step steps[] = {
        {"inside the frame", {100, 110, 12, 12}, 0.6},
        {"across the frame's left edge", {34, 60, 12, 12}, 0.6},
        {"beside the frame, within the blur's reach", {22, 200, 6, 6}, 0.6},
        {"at the screen's top left corner", {0, 0, 8, 8}, 0.6},
        {"far from the frame", {300, 500, 8, 8}, 0.6},
        {"over most of the frame", {30, 30, 180, 190}, 0.6},
        {"with a stronger blur", {60, 220, 20, 20}, 1.0},
    };
    for (const double scale : {1.0, 2.0}) {
        std::vector<std::vector<std::uint8_t>> fresh;
        for (const auto& step : steps) fresh.push_back(StripedScreen(step.square, step.intensity).grab(scale));
        // Grabbed straight after each change, so every blur of this screen is drawn at the grab's scale and each
        // follows the one before.
        StripedScreen moving({100, 100, 12, 12}, 0.6);
        ASSERT_FALSE(moving.grab(scale).empty());
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(std::string(steps[i].where) + " at scale " + std::to_string(scale));
            moving.square->setFrame(steps[i].square);
            moving.blur->setIntensity(steps[i].intensity);
            EXPECT_TRUE(moving.grab(scale) == fresh[i]) << "the screen differs from a fresh blur's";
        }
    }
}

// A paint that changes nothing a blur depends on puts back the pixels its last draw left, without working the blur
// out or laying it and its wash over the canvas again; a change of anything it depends on draws it anew, as a blur
// drawn afresh with that change shows it.
TEST(VisualEffectView, AnUnchangedBlurIsPutBackAndEveryChangeDrawsItAnew) {
    struct Case {
        const char* what;
        std::function<void(BlurScreen&)> change;
        bool drawsAnew = true;
    };
    const Case cases[] = {
        {"nothing", [](BlurScreen&) {}, false},
        {"what lies behind it",
         [](BlurScreen& s) {
             s.controller->view()->subviews().front()->setFrame({0, 0, 90, 200});
         }},
        // Three box radii (10 pixels each at full strength and one pixel a point) beyond its frame, 60…140.
        {"only what lies beyond its reach",
         [](BlurScreen& s) {
             s.controller->view()->subviews().front()->setFrame({10, 0, 90, 200});
         },
         false},
        {"its intensity", [](BlurScreen& s) { s.blur->setIntensity(0.5); }},
        {"its style", [](BlurScreen& s) { s.blur->setEffect(BlurEffect{BlurEffect::Style::dark}); }},
        {"its frame",
         [](BlurScreen& s) {
             s.blur->setFrame({50, 10, 80, 180});
         }},
        {"its alpha", [](BlurScreen& s) { s.blur->setAlpha(0.6); }},
        {"its transform", [](BlurScreen& s) { s.blur->setTransform(AffineTransform::scale(0.9, 0.9)); }},
        {"the clip",
         [](BlurScreen& s) {
             // The same place on the screen, within a clipping view that shows only its middle.
             auto holder = View::create({70, 0, 60, 200});
             holder->setClipsToBounds(true);
             s.controller->view()->addSubview(holder);
             holder->addSubview(s.blur);
             s.blur->setFrame({-10, 0, 80, 200});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BlurScreen s;
        const auto first = s.grab();
        ASSERT_TRUE(first);
        EXPECT_EQ(s.grab()->pngData(), first->pngData());
        const std::size_t worked = ui::testing::blursWorkedOut(*s.blur);
        EXPECT_EQ(s.grab()->pngData(), first->pngData());
        EXPECT_EQ(ui::testing::blursPutBack(*s.blur), 1u) << "the third paint puts the second's pixels back";
        EXPECT_EQ(ui::testing::blursWorkedOut(*s.blur), worked);
        c.change(s);
        const auto changed = s.grab();
        ASSERT_TRUE(changed);
        BlurScreen fresh;
        c.change(fresh);
        EXPECT_TRUE(changed->pngData() == fresh.grab()->pngData()) << "as a blur drawn afresh";
        EXPECT_EQ(ui::testing::blursPutBack(*s.blur), c.drawsAnew ? 1u : 2u);
        if (std::string(c.what) != "nothing") {
            EXPECT_FALSE(changed->pngData() == first->pngData()) << "it shows";
        }
    }
}

// A copy of the screen taken between frames (a screenshot at twice the pixels) keeps a blur of its own: the window's
// next frame still puts back what the last one left, and a change behind the blur after the copy has the frame and
// the next copy each work the blur out anew, as one drawn afresh shows it.
TEST(VisualEffectView, ACopyOfTheScreenLeavesTheFramesTheirKeptBlur) {
    BlurScreen s;
    auto& window = *s.driver.window();
    const auto frame = [&] {
        window.setNeedsDisplay();
        window.displayIfNeeded();
    };
    const auto copyPath = s.folder.path() / "copy.png";
    for (int paint = 0; paint < 3; ++paint) frame();
    const std::size_t putBack = ui::testing::blursPutBack(*s.blur);
    ASSERT_GT(putBack, 0u) << "a still frame is put back";
    ASSERT_TRUE(s.driver.grab(copyPath, 2));
    const std::size_t worked = ui::testing::blursWorkedOut(*s.blur);
    frame();
    EXPECT_EQ(ui::testing::blursPutBack(*s.blur), putBack + 1) << "the frame after the copy is put back";
    EXPECT_EQ(ui::testing::blursWorkedOut(*s.blur), worked);
    EXPECT_EQ(ui::testing::pixelsUnlikeTheWholeTree(window), 0);

    const auto change = [](BlurScreen& screen) {
        screen.controller->view()->subviews().front()->setFrame({0, 0, 90, 200});
    };
    change(s);
    ASSERT_TRUE(s.driver.grab(copyPath, 2));
    const auto copied = Image::fromFile(copyPath);
    frame();
    EXPECT_EQ(ui::testing::blursWorkedOut(*s.blur), worked + 2);
    EXPECT_EQ(ui::testing::pixelsUnlikeTheWholeTree(window), 0);
    BlurScreen fresh;
    change(fresh);
    const auto freshPath = fresh.folder.path() / "copy.png";
    ASSERT_TRUE(fresh.driver.grab(freshPath, 2));
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->pngData() == Image::fromFile(freshPath)->pngData()) << "the copy shows the change";
}
