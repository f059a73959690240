/*
 * Checks generated UUID strings for layout and uniqueness, and checks that each console line lands
 * in the innermost capture alive when it is written, whichever thread writes it.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "Platform/Core/Console.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Core/UUID.h"

TEST(UUID, IsVersionFourInUpperCaseTextAndUnique) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        auto uuid = platform::makeUUIDString();
        ASSERT_EQ(uuid.size(), 36u);
        for (int dash : {8, 13, 18, 23}) EXPECT_EQ(uuid[dash], '-') << uuid;
        EXPECT_EQ(uuid[14], '4') << uuid;
        // Character 19 carries the variant, whose top two bits are 10, so its hex digit runs from
        // 8 (1000) to B (1011).
        EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos) << uuid;
        EXPECT_EQ(uuid.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << uuid;
        seen.insert(uuid);
    }
    // The set drops duplicates, so one repeat would leave 999.
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Console, CaptureCollectsLinesInOrderFromAnyThread) {
    platform::testing::ConsoleCapture capture;
    platform::consoleLine("first");
    // The join fixes the order: the worker's line is written before the empty one.
    std::thread([] { platform::consoleLine("from a worker"); }).join();
    platform::consoleLine("");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"first", "from a worker", ""}));
}

// A helper that captures the console inside a test's own capture must not leave the test's lines uncaptured.
TEST(Console, InnerCaptureHandsTheLinesBackToTheOuterOne) {
    platform::testing::ConsoleCapture outer;
    platform::consoleLine("before");
    {
        platform::testing::ConsoleCapture inner;
        platform::consoleLine("inside");
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"inside"}));
    }
    platform::consoleLine("after");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"before", "after"}));
}
