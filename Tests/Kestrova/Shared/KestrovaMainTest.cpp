#include <gtest/gtest.h>

#include "Kestrova/Shared/KestrovaMain.h"
#include "Tests/Support/TestSupport.h"

TEST(KestrovaMain, RunsOnTheGivenLoopAndExitsCleanly) {
    EXPECT_EQ(kestrovaMain({"Kestrova"}, testsupport::runLoop()), 0);
}
