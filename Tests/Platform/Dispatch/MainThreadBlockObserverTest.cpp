#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/MainThreadBlockObserver.h"
#include "Tests/Support/TestSupport.h"

using platform::DispatchQueue;
using platform::testing::MainThreadBlockObserver;
using platform::testing::mainThreadBlockObserver;
using platform::testing::setMainThreadBlockObserver;
using testsupport::runLoop;

namespace {
struct Recorder final : MainThreadBlockObserver {
    std::vector<std::string> events;
    void blockBegan(const char*) override { events.push_back("began"); }
    void blockEnded() override { events.push_back("ended"); }
    void exclusionBegan() override { events.push_back("aside"); }
    void exclusionEnded() override { events.push_back("back"); }
};
}  // namespace

// The app installs no observer. One that is installed sees each main-queue block begin and end, a background
// queue's block run on the main thread as a stretch aside, and nothing once it is taken out, not even the end of
// the block that took it out.
TEST(MainThreadBlockObserver, SeesMainQueueBlocksOnlyWhileInstalled) {
    ASSERT_EQ(mainThreadBlockObserver(), nullptr);
    Recorder recorder;
    auto* previous = setMainThreadBlockObserver(&recorder);
    auto background = DispatchQueue::makeSerial("observed");
    DispatchQueue::main().async([&] {
        recorder.events.push_back("main");
        background->async([&] { recorder.events.push_back("background"); });
    });
    runLoop().runUntilIdle();
    DispatchQueue::main().async([&] { setMainThreadBlockObserver(previous); });
    runLoop().runUntilIdle();
    DispatchQueue::main().async([&] { recorder.events.push_back("unobserved"); });
    runLoop().runUntilIdle();

    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "main", "ended", "aside", "background", "back",
                                                         "began", "unobserved"}));
    EXPECT_EQ(mainThreadBlockObserver(), nullptr);
}
