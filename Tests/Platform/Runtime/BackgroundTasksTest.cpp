/*
 * Exercises background tasks and the periodic background fetch on a run loop whose virtual time
 * the tests advance by hand. The task service, the application and the loop are shared between
 * tests, so the fixture puts them back afterwards. The callbacks capture locals of a test by
 * reference, so none may stay registered once its body has returned.
 */
#include <gtest/gtest.h>

#include "Platform/Runtime/BackgroundTasks.h"
#include "Platform/UI/App/Application.h"
#include "Tests/Support/TestSupport.h"

using testsupport::runLoop;

namespace {

class BackgroundTasksTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::resetBackgroundTasks(); }
    void TearDown() override {
        platform::testing::resetBackgroundTasks();
        ui::testing::resetApplication();
        runLoop().reset();
    }
    platform::BackgroundTasks& tasks() { return platform::BackgroundTasks::shared(); }
};

TEST_F(BackgroundTasksTest, ATaskEndsWhenTheAppEndsItOrExpires) {
    int expirations = 0;
    auto ended = tasks().beginBackgroundTask([&] { ++expirations; });
    auto forgotten = tasks().beginBackgroundTask([&] { ++expirations; });
    EXPECT_NE(ended, platform::BackgroundTaskInvalid);
    EXPECT_NE(ended, forgotten);
    tasks().endBackgroundTask(ended);
    // A second end and an end of the invalid identifier must both be harmless, and neither may
    // stop the other task.
    tasks().endBackgroundTask(ended);
    tasks().endBackgroundTask(platform::BackgroundTaskInvalid);
    EXPECT_FALSE(tasks().isRunning(ended));

    runLoop().advance(tasks().expirationSeconds - 1);
    EXPECT_EQ(expirations, 0);
    EXPECT_TRUE(tasks().isRunning(forgotten));
    runLoop().advance(1);
    EXPECT_EQ(expirations, 1) << "only the task still running expires";
    EXPECT_FALSE(tasks().isRunning(forgotten)) << "an expired task ends even when its handler does not end it";
    EXPECT_EQ(tasks().runningCount(), 0u);
}

TEST_F(BackgroundTasksTest, TheFetchRunsEveryIntervalOnlyWhileTheAppIsInTheBackground) {
    int fetches = 0;
    tasks().setMinimumBackgroundFetchInterval(3600);
    tasks().setBackgroundFetchHandler([&] { ++fetches; });
    runLoop().advance(7200);
    EXPECT_EQ(fetches, 0) << "not while in the foreground";

    ui::Application::shared().enterBackground();
    runLoop().advance(3599);
    EXPECT_EQ(fetches, 0);
    runLoop().advance(1);
    EXPECT_EQ(fetches, 1);
    // One advance spans two intervals and must give two fetches, 1 + 2 = 3, not a single one for
    // the whole jump.
    runLoop().advance(3600 * 2);
    EXPECT_EQ(fetches, 3);

    ui::Application::shared().enterForeground();
    runLoop().advance(3600 * 3);
    EXPECT_EQ(fetches, 3);
}

}  // namespace
