/*
 * Scans the library's source folder for include lines that break the layering: forbidden platform
 * libraries, with the QuickHull folder exempt, and headers of the app. Offending entries are
 * collected before the check, so one run prints them all.
 */
#include <gtest/gtest.h>

#include "Tests/Support/LayeringCheck.h"

TEST(VizLayering, LibraryIncludesNoPlatformLibraryOutsideQuickHull) {
    auto found = testsupport::forbiddenIncludes(testsupport::sourceFolder() / "KestrovaViz", "Computation/QuickHull/");
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(VizLayering, LibraryIncludesNothingOfTheApp) {
    std::vector<std::string> found;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(testsupport::sourceFolder() / "KestrovaViz")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            auto path = testsupport::includedPath(line);
            // rfind from position 0 tests for a prefix. The slash in it keeps the library's own
            // "KestrovaViz/" headers from matching.
            if (path && path->rfind("Kestrova/", 0) == 0) found.push_back(entry.path().string() + ": " + line);
        }
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}
