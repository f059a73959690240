#include <gtest/gtest.h>

#include "KestrovaViz/Models/RotationalSpeedSample.h"
#include "KestrovaViz/VizDelegate.h"
#include "Tests/Support/TestSupport.h"

namespace {

// Answers only what every delegate must answer.
class DoubleTapDelegate final : public viz::VizDelegate {
public:
    void didDoubleTap(const std::optional<viz::VizUserAccount>&) override { ++doubleTaps; }
    void didDoubleTapOnGlobeVC() override { ++doubleTaps; }
    void didDoubleFingerDoubleTap(const std::optional<viz::VizUserAccount>&) override { ++doubleTaps; }
    int doubleTaps = 0;
};

}  // namespace

TEST(VizDelegate, AnAdopterAnsweringTheDoubleTapsIsComplete) {
    DoubleTapDelegate delegate;
    viz::VizDelegate& asDelegate = delegate;
    asDelegate.didSelectNode(nullptr, nullptr);
    asDelegate.didSelectLabelForAccount(std::nullopt);
    asDelegate.shouldAutoCenterAccount();
    asDelegate.dataWillLoad();
    asDelegate.dataDidLoad();
    asDelegate.dataWillAppear();
    asDelegate.dataDidAppear();
    asDelegate.didDoubleTapOnGlobeVC();
    EXPECT_EQ(delegate.doubleTaps, 1);
    EXPECT_STREQ(viz::vizResourceBundleName, "KestrovaViz");
}

TEST(RotationalSpeedSample, StartsAtRestStampedWithTheCurrentTime) {
    testsupport::runLoop().setNow(platform::Date::fromTimeIntervalSince1970(1000));
    const auto first = viz::RotationalSpeedSample::create();
    testsupport::runLoop().advance(0.5);
    const auto second = viz::RotationalSpeedSample::create();
    EXPECT_EQ(first->date, platform::Date::fromTimeIntervalSince1970(1000));
    EXPECT_LE(first->date, second->date);
    EXPECT_EQ(second->rotationalSpeed, 0.0f);
    EXPECT_EQ(second->rotateAxes, (viz::Vector3{0, 0, 0}));
}
