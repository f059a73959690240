// The sphere a person meets when the app runs on its built-in mock, started as the program starts: the full
// footprint, a globe covered with markers of every category, which stays covered when it is turned, and the
// account list's filters counting the new, breached and favourite accounts among them, its list their categories.

#include <gtest/gtest.h>

#include <string>

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailDescriptionModel.h"
#include "Kestrova/UI/Viz/FilterType.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadFixture.h"
#include "Tests/Kestrova/Road/RoadSteps.h"

namespace {

using FullFootprintOnTheMockTest = road::RoadTestBase;

TEST_F(FullFootprintOnTheMockTest, TheSphereShowsEveryAccountOfTheFullFootprintAndItsFiltersCountThem) {
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("FullFootprintOnTheMock"));
    road::Steps steps(road);
    auto& driver = road.driver();
    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", "Road#Pass1"));

    // The first load shows the new accounts among all the others.
    EXPECT_EQ(driver.text("footprintDetailTitle"),
              FootprintDetailDescriptionModel::description(FilterType::new_(), 36));

    // Each filter of the panel over the whole sphere: the title counts the accounts it picks.
    struct Case {
        const char* chip;
        FilterType filter;
        long long count;
        const char* screen;
    };
    const Case cases[] = {{"footprintDetailFilterAll", FilterType::all(), 252, "sphere-all"},
                          {"footprintDetailFilterBreaches", FilterType::breached(), 24, "sphere-breached"},
                          {"footprintDetailFilterFavorites", FilterType::favorite(), 24, "sphere-favorites"},
                          {"footprintDetailFilterAll", FilterType::all(), 252, "sphere-all-again"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        ASSERT_TRUE(road.tap("footprintDetailFilterButton"));
        driver.settle();
        ASSERT_TRUE(road.tap(c.chip));
        driver.settle();
        ASSERT_TRUE(road.tap("footprintDetailFilterButton")) << "the filter panel closes again";
        driver.settle();
        driver.advance(1.5);
        EXPECT_EQ(driver.text("footprintDetailTitle"), FootprintDetailDescriptionModel::description(c.filter, c.count));
        ASSERT_TRUE(road.shot(c.screen));
    }

    // A drag turns the globe: other markers come to the front, so the sphere is never empty.
    auto sphere = driver.find("FootprintSphereContainer");
    ASSERT_TRUE(sphere);
    const auto frame = sphere->convertRectTo(sphere->bounds(), nullptr);
    ASSERT_TRUE(driver.pan({frame.midX() - 60, frame.midY()}, {frame.midX() + 60, frame.midY() + 20}));
    driver.advance(3);
    ASSERT_TRUE(road.shot("sphere-turned"));
    // Zoomed in, each marker shows its category's icon.
    ASSERT_TRUE(driver.pinch({frame.midX(), frame.midY()}, 100, 140));
    driver.advance(3);
    ASSERT_TRUE(road.shot("sphere-zoomed"));

    // Tapping the globe's middle picks one of its accounts.
    for (int tap = 0; tap < 3 && !driver.find("AccountDetailsHeaderName"); ++tap) {
        ASSERT_TRUE(road.tapAt({frame.midX(), frame.midY()}));
        driver.advance(1.2);
    }
    ASSERT_TRUE(road.waitForView("AccountDetailsHeaderName", 3)) << "a marker lies under the globe's middle";
    driver.settle();
    ASSERT_TRUE(road.shot("account-from-sphere"));
    ASSERT_NO_FATAL_FAILURE(steps.back());

    // The list under the panel holds them all, by category.
    ASSERT_TRUE(road.waitForView("footprintDetailHandle"));
    ASSERT_TRUE(road.tap("footprintDetailHandle"));
    driver.settle();
    ASSERT_TRUE(road.tap("footprintDetailSortCategory"));
    driver.settle();
    ASSERT_TRUE(driver.find("footprintDetailList")) << "the account list opens";
    EXPECT_TRUE(driver.findText("Financial (36)")) << "the first category's section, counted";
    ASSERT_TRUE(road.shot("account-list-by-category"));

    writeContactSheet(road, "FullFootprintOnTheMock");
}

}  // namespace
