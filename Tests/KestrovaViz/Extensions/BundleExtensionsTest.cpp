/*
 * Checks how the resource bundle is chosen: a folder named KestrovaViz.bundle beside the code
 * wins, and otherwise the code's own bundle is returned. The first test takes one temporary folder
 * through three states, nothing there, a plain file, then a folder, so its steps depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "KestrovaViz/Extensions/BundleExtensions.h"
#include "Tests/Support/TestSupport.h"

TEST(VizResourcesBundle, PrefersTheResourceBundleBesideTheCode) {
    testsupport::TemporaryFolder folder;
    const auto code = platform::Bundle::atPath(folder.path());
    ASSERT_TRUE(code);
    EXPECT_EQ(viz::vizResourcesBundle(*code).bundlePath(), code->bundlePath());

    // A file of that name is no bundle.
    std::ofstream(folder.path() / "KestrovaViz.bundle") << "not a folder";
    EXPECT_EQ(viz::vizResourcesBundle(*code).bundlePath(), code->bundlePath());

    // The plain file has to go first, since create_directory cannot make a folder where a file of
    // that name stands.
    std::filesystem::remove(folder.path() / "KestrovaViz.bundle");
    std::filesystem::create_directory(folder.path() / "KestrovaViz.bundle");
    EXPECT_EQ(viz::vizResourcesBundle(*code).bundlePath(), code->bundlePath() / "KestrovaViz.bundle");
}

TEST(VizResourcesBundle, CodeBundleIsTheFolderOfTheExecutable) {
    EXPECT_EQ(viz::vizBundle().bundlePath(), platform::Bundle::main().bundlePath().parent_path());
    EXPECT_FALSE(viz::vizResourcesBundle().bundlePath().empty());
}
