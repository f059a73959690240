#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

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

    std::shared_ptr<platform::testing::MemoryRecordSink> sink_ =
        std::make_shared<platform::testing::MemoryRecordSink>();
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

// Quitting within a second of launch, while the welcome screen still draws the sphere's images on a queue of its
// own: the app is started as a person starts it (its own executable, on the mock, offscreen, with a home of its
// own and no keyring) and asked to quit by SIGTERM at a random moment of its first second, ten times. Each exit
// is clean, which the sanitizers of the test build watch: they end the app with a status of their own when an
// object already gone is reached.
TEST(KestrovaExit, QuittingWithinASecondOfLaunchIsClean) {
    // The app is built beside this test binary, wherever the binary is started from.
    const auto app = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Kestrova";
    ASSERT_TRUE(std::filesystem::is_regular_file(app)) << app;
    std::mt19937 random(57);
    std::uniform_int_distribution<int> delayMilliseconds(300, 1000);
    for (int run = 0; run < 10; ++run) {
        testsupport::TemporaryFolder home;
        const auto log = home.path() / "console.log";
        const pid_t child = ::fork();
        if (child == 0) {
            for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
                ::setenv(variable, (home.path() / variable).c_str(), 1);
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrova-bus", 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // The console and the sanitizers' reports, in one file.
            if (!std::freopen(log.c_str(), "w", stdout) || ::dup2(::fileno(stdout), STDERR_FILENO) < 0) ::_exit(126);
            ::execl(app.c_str(), app.c_str(),
                    "kestrova://start?storyboardName=Welcome&viewControllerId=WelcomeViewControllerID"
                    "&needsNavigationController=true",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        // Timed from the app's first console line (it says it has no keyring), so a slow start on a busy machine
        // still quits inside the app's first second rather than before it could take the signal.
        const auto began = std::chrono::steady_clock::now();
        auto saidSomething = [&] {
            std::error_code missing;
            const auto size = std::filesystem::file_size(log, missing);
            return !missing && size > 0;
        };
        while (!saidSomething() && std::chrono::steady_clock::now() - began < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int delay = delayMilliseconds(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::stringstream console;
        console << std::ifstream(log).rdbuf();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "quit " << delay << " ms in, run " << run << ": "
            << (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                  : "signal " + std::to_string(WTERMSIG(status)))
            << "\n"
            << console.str().substr(console.str().size() > 6000 ? console.str().size() - 6000 : 0);
    }
}
