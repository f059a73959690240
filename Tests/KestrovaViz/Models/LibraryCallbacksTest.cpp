/*
 * Checks two things a user of the library gets without extra work: a delegate that answers only
 * the double taps, and a speed sample that starts at zero with its creation time. Time is moved by
 * hand through the test run loop, so the gaps between taps and the recorded dates are known
 * exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KestrovaViz/Models/RotationalSpeedSample.h"
#include "KestrovaViz/VizDelegate.h"
#include "Tests/KestrovaViz/Scenes/SphereStage.h"
#include "Tests/Support/TestSupport.h"

namespace {

// Answers only what every delegate must answer; the library's defaults stand for the rest.
class DoubleTapDelegate final : public viz::VizDelegate {
public:
    void didDoubleTap(const std::optional<viz::VizUserAccount>&) override { heard.push_back("account"); }
    void didDoubleTapOnGlobeVC() override { heard.push_back("globe"); }
    void didDoubleFingerDoubleTap(const std::optional<viz::VizUserAccount>&) override { heard.push_back("fingers"); }
    std::vector<std::string> heard;
};

}  // namespace

TEST(VizDelegate, AnAdopterAnsweringOnlyTheDoubleTapsHearsThemWhileTheRestRunsOnTheDefaults) {
    viztest::SphereStage stage;
    auto adopter = std::make_shared<DoubleTapDelegate>();
    stage.renderer->delegate = adopter;
    // Loading and appearing reach the defaults.
    stage.show(7);
    const ui::Point empty{10, 10};
    stage.tap(empty);
    testsupport::runLoop().advance(1);
    // After a full second the first tap stands alone, so it must not be reported, nor pair up with
    // the next one.
    EXPECT_TRUE(adopter->heard.empty());
    stage.tap(empty);
    testsupport::runLoop().advance(0.1);
    stage.tap(empty);
    testsupport::runLoop().advance(1);
    // The taps 0.1 seconds apart form one double tap. Comparing the whole list shows that it is
    // heard once, for the globe and not for an account.
    EXPECT_EQ(adopter->heard, std::vector<std::string>{"globe"});
    EXPECT_STREQ(viz::vizResourceBundleName, "KestrovaViz");
}

TEST(RotationalSpeedSample, StartsAtRestStampedWithTheCurrentTime) {
    // The clock is set before the sample is made, because the date is taken at creation.
    testsupport::runLoop().setNow(platform::Date::fromTimeIntervalSince1970(1000));
    const auto first = viz::RotationalSpeedSample::create();
    testsupport::runLoop().advance(0.5);
    const auto second = viz::RotationalSpeedSample::create();
    EXPECT_EQ(first->date, platform::Date::fromTimeIntervalSince1970(1000));
    EXPECT_LE(first->date, second->date);
    EXPECT_EQ(second->rotationalSpeed, 0.0f);
    EXPECT_EQ(second->rotateAxes, (viz::Vector3{0, 0, 0}));
}
