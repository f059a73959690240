/*
 * Guards the rule that application sources include no platform library directly, by scanning the
 * source tree for forbidden includes. A second test runs the same scan on small files written to a
 * temporary folder, so that an empty result for the real tree carries weight.
 */
#include <gtest/gtest.h>

#include "Tests/Support/LayeringCheck.h"
#include "Tests/Support/TestSupport.h"

TEST(Layering, AppIncludesNoPlatformLibrary) {
    auto found = testsupport::forbiddenIncludes(testsupport::sourceFolder() / "Kestrova");
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(Layering, CheckRecognisesEachForbiddenLibrary) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.path() / "a.h") << "#include <QWidget>\n#include <nlohmann/json.hpp>\n"
                                            "#include \"unicode/uchar.h\"\n# include <curl/curl.h>\n"
                                            "#include <libsecret/secret.h>\n#include <sqlite3.h>\n"
                                            "#include <QtCore/QString>\n#include <string>\n";
    // An output stream creates files but not folders, so without this the write below would fail
    // silently.
    std::filesystem::create_directories(folder.path() / "Computation/QuickHull");
    std::ofstream(folder.path() / "Computation/QuickHull/q.cpp") << "#include <libqhull_r/libqhull_r.h>\n";
    std::ofstream(folder.path() / "b.cpp") << "#include <libqhull_r/qset_r.h>\n";
    auto found = testsupport::forbiddenIncludes(folder.path(), "Computation/QuickHull/");
    EXPECT_EQ(found.size(), 7u) << ::testing::PrintToString(found);
}
