/*
 * Checks when the idle timer posts its timeout notification, using the test run loop to pass
 * minutes without waiting. The fixture supplies what a timeout depends on, a stored token and a
 * logged-in answer, and counts the notifications posted. Tests then take away one condition at a
 * time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Security/Keychain.h"
#include "Tests/Support/TestSupport.h"

using testsupport::runLoop;

namespace {

class AppTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        keychain_ = platform::Keychain::createInMemory();
        platform::testing::setStandardKeychain(keychain_);
        keychain_->set("token", ACCESS_TOKEN);
        testing::resetAppTimer();
        // Reads loggedIn_ at the time of the call, so a test can log out simply by changing the
        // field.
        AppTimer::isLoggedIn = [this] { return loggedIn_; };
        observer_ = platform::NotificationCenter::defaultCenter().addObserver(
            AppTimer::timeoutNotification, [this](const platform::Notification&) { ++timeouts_; });
    }
    void TearDown() override {
        testing::resetAppTimer();
        platform::testing::setStandardKeychain(nullptr);
    }

    std::shared_ptr<platform::Keychain> keychain_;
    platform::NotificationToken observer_;
    bool loggedIn_ = true;
    int timeouts_ = 0;
};

// After the second advance 340 seconds have passed since arming but just 170 since the touch. Ten
// more reach 180 and fire it.
TEST_F(AppTimerTest, FiresThreeMinutesAfterTheLastTouch) {
    AppTimer::instatiateTimer();
    runLoop().advance(170);
    AppTimer::touchBegan();
    runLoop().advance(170);
    EXPECT_EQ(timeouts_, 0);
    runLoop().advance(10);
    EXPECT_EQ(timeouts_, 1);
    runLoop().advance(600);
    EXPECT_EQ(timeouts_, 1) << "one-shot";
}

TEST_F(AppTimerTest, TouchesDoNotArmItWhileLoggedOut) {
    loggedIn_ = false;
    AppTimer::touchBegan();
    EXPECT_FALSE(AppTimer::idleTimer);
    runLoop().advance(200);
    EXPECT_EQ(timeouts_, 0);
    // With no callback set, a touch is treated as if the user were logged out.
    AppTimer::isLoggedIn = nullptr;
    AppTimer::touchBegan();
    EXPECT_FALSE(AppTimer::idleTimer);
}

// Each run arms the timer again and goes one second past the 180-second limit. The switch is off
// in the first, the token is missing in the second, and the third has both.
TEST_F(AppTimerTest, TheTimeoutNeedsATokenAndTheSwitch) {
    AppTimer::setIsTimeoutEnabled(false);
    AppTimer::instatiateTimer();
    runLoop().advance(181);
    EXPECT_EQ(timeouts_, 0);

    AppTimer::setIsTimeoutEnabled(true);
    keychain_->removeObject(ACCESS_TOKEN);
    AppTimer::instatiateTimer();
    runLoop().advance(181);
    EXPECT_EQ(timeouts_, 0);

    keychain_->set("token", ACCESS_TOKEN);
    AppTimer::instatiateTimer();
    runLoop().advance(181);
    EXPECT_EQ(timeouts_, 1);
}

}  // namespace
