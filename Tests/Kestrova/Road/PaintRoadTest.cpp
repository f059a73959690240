// Every frame the app paints on a person's road on the mock (the welcome screen, the login, the sphere and an
// account's page, the learning center, the premium tab, the settings and signing out) shows what the whole tree
// painted afresh shows, pixel for pixel: a paint leaves out only what puts no pixel on screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/UI/App/Window.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadFixture.h"
#include "Tests/Kestrova/Road/RoadSteps.h"

namespace {

using PaintRoadTest = road::RoadTestBase;

TEST_F(PaintRoadTest, EveryFrameOfTheRoadShowsWhatTheWholeTreeDraws) {
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("PaintRoad"));
    road::Steps steps(road);
    auto window = road.driver().window();
    ASSERT_TRUE(window);
    int paints = 0, unlikePaints = 0;
    long worst = 0;
    ui::testing::setPaintedObserver(*window, [&] {
        ++paints;
        const long unlike = ui::testing::pixelsUnlikeTheWholeTree(*window);
        if (unlike != 0) ++unlikePaints;
        worst = std::max(worst, unlike);
    });
    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", "Road#Pass1"));
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromSphere());
    ASSERT_NO_FATAL_FAILURE(steps.learnATrack());
    ASSERT_NO_FATAL_FAILURE(steps.upgradeToPremium());
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());
    ui::testing::setPaintedObserver(*window, nullptr);
    EXPECT_GT(paints, 50) << "the road paints its screens and their transitions";
    EXPECT_EQ(unlikePaints, 0) << "of " << paints << " paints; at worst " << worst << " pixels differ";
}

}  // namespace
