/*
 * Runs view and layer animations against a clock that moves only when a test driver is advanced,
 * and compares what is shown (the presentation values) with the model values set in the animation
 * block. Drivers made over no screen still move animations on, and separate temporary drivers
 * continue the same timeline, so a test can advance in pieces.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Views/View.h"

using namespace ui;

TEST(ViewAnimation, ModelChangesAtOnceAndCompletionRunsAfterTheDuration) {
    auto screen = ViewController::create();
    auto box = View::create({0, 0, 100, 100});
    screen->view()->addSubview(box);
    auto driver = ui::testing::UITestDriver::show(screen);
    std::vector<bool> completions;
    View::animate(
        0.4, 0, {AnimationOptions::Curve::linear},
        [&] {
            box->setAlpha(0);
            box->setBackgroundColor(Color::redColor());
        },
        [&](bool finished) { completions.push_back(finished); });
    // Read before any time has passed: the block writes the model straight away, and only the
    // presentation lags behind.
    EXPECT_EQ(box->alpha(), 0);
    driver.advance(0.2);
    EXPECT_NEAR(box->presentationAlpha(), 0.5, 0.01);
    // No background was set before, so the red fades in from clear: 0.2 of 0.4 seconds gives alpha
    // 0.5.
    EXPECT_NEAR(box->presentationBackgroundColor()->alpha, 0.5, 0.01);
    EXPECT_TRUE(completions.empty());
    // 0.2 + 0.25 = 0.45 seconds, just past the 0.4 of the animation.
    driver.advance(0.25);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(box->hasAnimations());
}

TEST(ViewAnimation, ANewAnimationOfTheSamePropertyCutsTheOldOneShort) {
    auto box = View::create({0, 0, 10, 10});
    std::vector<std::string> log;
    View::animate(
        1.0,
        [&] {
            box->setCenter({100, 100});
        },
        [&](bool f) { log.push_back(f ? "first done" : "first cut"); });
    ui::testing::UITestDriver(nullptr).advance(0.5);
    View::animate(
        1.0,
        [&] {
            box->setCenter({0, 0});
        },
        [&](bool f) { log.push_back(f ? "second done" : "second cut"); });
    ui::testing::UITestDriver(nullptr).advance(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"first cut"});
    ui::testing::UITestDriver(nullptr).advance(1.0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(log, (std::vector<std::string>{"first cut", "second done"}));
}

TEST(ViewAnimation, DelayAndSpringEndAtTheModelValue) {
    auto box = View::create({0, 0, 10, 10});
    bool done = false;
    // The first two numbers are duration and delay, so the end lies at 0.25 + 0.5 = 0.75 seconds;
    // the two advances reach 0.8.
    View::animateWithSpring(
        0.5, 0.25, 0.6, 0, {}, [&] { box->setTransform(AffineTransform::scale(2, 2)); }, [&](bool) { done = true; });
    ui::testing::UITestDriver driver(nullptr);
    driver.advance(0.2);
    EXPECT_EQ(box->presentationTransform(), AffineTransform{});  // still waiting for the delay
    driver.advance(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(box->presentationTransform(), AffineTransform::scale(2, 2));
}

TEST(ViewAnimation, LayerRotationRepeatsUntilRemoved) {
    auto spinner = View::create({0, 0, 20, 20});
    LayerAnimation spin;
    spin.fromValue = 0;
    spin.toValue = 2 * std::numbers::pi;
    spin.duration = 1;
    spin.repeatCount = LayerAnimation::forever;
    spinner->addLayerAnimation("spin", spin);
    ui::testing::UITestDriver driver(nullptr);
    driver.advance(10.25);
    auto t = spinner->presentationTransform();
    EXPECT_NEAR(t.b, 1, 1e-6);  // a quarter turn into the eleventh cycle
    EXPECT_EQ(spinner->layerAnimationKeys(), std::vector<std::string>{"spin"});
    spinner->removeLayerAnimation("spin");
    // The spin never touched the model transform, so removing it shows the identity again.
    EXPECT_EQ(spinner->presentationTransform(), AffineTransform{});
}
