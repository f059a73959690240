// The globe's recognisers driven with real touches through the window, as a
// person's fingers would: which report each gesture produces, and which it
// must not also produce.

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/KestrovaViz/Scenes/SphereStage.h"

using viztest::SphereStage;
using Events = std::vector<std::string>;

namespace {

constexpr ui::Point centre{187.5, 333.5};

// Two fingers side by side, put down and lifted together, twice.
void twoFingerDoubleTap(ui::Window& window, ui::Point at) {
    const std::vector<ui::Point> fingers{{at.x - 6, at.y}, {at.x + 6, at.y}};
    for (int tap = 0; tap < 2; ++tap) {
        window.sendTouches(ui::Touch::Phase::began, fingers);
        window.sendTouches(ui::Touch::Phase::ended, fingers);
        testsupport::runLoop().advance(0.1);
    }
}

bool heard(const Events& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

}  // namespace

TEST(SKGlobeViewControllerGestures, TwoFingerDoubleTapsPickMarkersAndAreReportedBesideThemWithoutOne) {
    SphereStage stage;
    auto model = stage.show(12);
    auto front = stage.frontAccount(*model);
    const auto marker = stage.onScreen(viz::positionInWorld(*front->node()));

    twoFingerDoubleTap(*stage.window, marker);
    testsupport::runLoop().advance(1);
    EXPECT_EQ(stage.delegate->take(), (Events{"didDoubleFingerDoubleTap"}));
    EXPECT_EQ(stage.delegate->lastAccount->objectId(), front->account()->objectId());

    // Beside the markers two fingers still report, with no account, and never as a double tap on the globe.
    twoFingerDoubleTap(*stage.window, {10, 10});
    testsupport::runLoop().advance(1);
    EXPECT_EQ(stage.delegate->take(), (Events{"didDoubleFingerDoubleTap"}));
    EXPECT_FALSE(stage.delegate->lastAccount);

    // One finger twice stays a one-finger double tap.
    stage.tap(marker);
    testsupport::runLoop().advance(0.1);
    stage.tap(marker);
    testsupport::runLoop().advance(1);
    EXPECT_EQ(stage.delegate->take(), (Events{"didDoubleTap"}));
}

TEST(SKGlobeViewControllerGestures, DragsOnTheGlobeTurnItAndDragsBesideItDoNothing) {
    SphereStage stage;
    stage.show(10);
    ui::testing::UITestDriver driver(stage.window);
    auto geometry = stage.globe().geometryNode();

    const auto before = geometry->orientation();
    ASSERT_TRUE(driver.pan({5, 5}, {80, 5}));
    driver.advance(2);
    EXPECT_TRUE(stage.delegate->events.empty());
    EXPECT_EQ(geometry->orientation(), before);

    // A quick flick: the globe turns with the finger, then coasts to rest.
    ASSERT_TRUE(driver.pan(centre, {centre.x + 150, centre.y}, 5, 0.1));
    EXPECT_EQ(stage.delegate->take(), (Events{"startDragging", "endDragging"}));
    const auto released = geometry->orientation();
    EXPECT_NE(released, before);
    driver.advance(5);
    EXPECT_EQ(stage.delegate->take(), (Events{"endDecelerating"}));
    EXPECT_NE(geometry->orientation(), released);
    EXPECT_TRUE(stage.globe().rotationalSpeedArray.empty());
    EXPECT_FALSE(stage.globe().panLastPoint);
}

TEST(SKGlobeViewControllerGestures, PinchesZoomByTheirSpreadWithinTheLimits) {
    SphereStage stage;
    stage.show(4);
    ui::testing::UITestDriver driver(stage.window);
    auto& globe = stage.globe();

    // Each step zooms by its own change, so the steps multiply up to the whole spread.
    ASSERT_TRUE(driver.pinch(centre, 100, 150));
    driver.advance(1);
    EXPECT_NEAR(globe.zoomLevel, 1.5f, 1e-4f);
    EXPECT_NEAR(globe.geometryNode()->scale().x, 1.5f, 1e-4f);
    auto events = stage.delegate->take();
    EXPECT_TRUE(heard(events, "zoom"));
    // Two fingers are neither a drag nor a tap.
    for (const char* other : {"startDragging", "didSelect", "didDoubleTap", "didDoubleTapOnGlobe"})
        EXPECT_FALSE(heard(events, other)) << other;

    ASSERT_TRUE(driver.pinch(centre, 60, 400));
    EXPECT_NEAR(globe.zoomLevel, globe.maxZoomLevel(), 1e-5f);
    ASSERT_TRUE(driver.pinch(centre, 300, 20));
    EXPECT_EQ(globe.zoomLevel, globe.minZoomLevel);
}
