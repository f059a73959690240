#include <gtest/gtest.h>

#include "Kestrova/App/KestrovaMain.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Support/RecordingMessaging.h"
#include "Tests/Support/TestSupport.h"

namespace {
// Starts the app in process without reaching any service, and waits for the one hit it sends from another thread.
class KestrovaMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::setMessagingInstance(std::make_shared<RecordingMessaging>());
        platform::testing::setSharedAnalyticsTracker(tracker_);
    }
    void TearDown() override {
        platform::testing::setSharedAnalyticsTracker(nullptr);
        testing::setMessagingInstance(nullptr);
    }
    int launch() {
        int status = kestrovaMain({"Kestrova"}, testsupport::runLoop());
        EXPECT_TRUE(testsupport::runLoop().runUntil(
            [&] {
                for (const auto& record : sink_->records())
                    if (record.value("kind", "") == "action") return true;
                return false;
            },
            5));
        return status;
    }

    std::shared_ptr<platform::testing::MemoryRecordSink> sink_ = std::make_shared<platform::testing::MemoryRecordSink>();
    std::shared_ptr<platform::AnalyticsTracker> tracker_ = platform::AnalyticsTracker::create(sink_);
};
}  // namespace

TEST_F(KestrovaMainTest, RunsOnTheGivenLoopAndExitsCleanly) { EXPECT_EQ(launch(), 0); }

TEST_F(KestrovaMainTest, OpensAPhoneSizedWindowWithANavigationStack) {
    ASSERT_EQ(launch(), 0);
    auto window = ui::Application::shared().keyWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->bounds().size, (ui::Size{375, 667}));
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->topViewController()->view()->window(), window);
    EXPECT_EQ(ui::Application::shared().applicationState(), ui::Application::State::active);
}

// The app started from a launch URL runs on the cached mock back-end; quitting then tears every cached singleton
// down in whatever order the C++ runtime picks. Each screen reaches singletons of its own (the sphere's style and
// images, the legal documents the mock serves, the mailbox list), so each quits in a fresh process, whose exit
// the sanitizers of the test build watch: they end it with a status of their own when an object already gone
// is read.
TEST(KestrovaExit, QuittingOnTheMockBackEndIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* screens[][2] = {
        {"Welcome", "WelcomeViewControllerID"},
        {"MainTabBar", "MainTabBarViewController"},
        {"Legal", "LegalVCId"},
        {"ConnectedEmail", "ConnectedEmailViewController"},
    };
    for (const auto& [storyboard, identifier] : screens) {
        SCOPED_TRACE(storyboard);
        EXPECT_EXIT(
            {
                testsupport::TemporaryFolder folder;
                platform::testing::setStandardUserDefaults(
                    platform::UserDefaults::create(folder.path() / "defaults.json"));
                kestrovaMain({"Kestrova", std::string("kestrova://start?storyboardName=") + storyboard +
                                              "&viewControllerId=" + identifier + "&needsNavigationController=true"},
                             testsupport::runLoop());
                auto backEnd = Messaging::instance();
                bool onTheMock = std::dynamic_pointer_cast<MessagingMock>(backEnd) != nullptr;
                backEnd.reset();
                testsupport::runLoop().advance(5);
                testsupport::runLoop().runUntil([] { return false; }, 0.5);
                std::error_code ignored;
                std::filesystem::remove_all(folder.path(), ignored);
                std::exit(onTheMock ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
