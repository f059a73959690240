#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Kestrova/Shared/Extensions/StringExtensions.h"
#include "Tests/Support/LayeringCheck.h"

namespace {

// Every quoted "QK_…" text in the app's sources. A text ending in "_" is the front of a key built at run time
// (a service's error code follows it), whose entries are optional by design.
std::set<std::string> keysInSources(const std::filesystem::path& folder) {
    static const std::regex quotedKey(R"re("(QK_[A-Za-z0-9_]*[A-Za-z0-9])")re");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const auto content = text.str();
        for (std::sregex_iterator match(content.begin(), content.end(), quotedKey), end; match != end; ++match)
            keys.insert((*match)[1]);
    }
    return keys;
}

TEST(LocalizationTable, EveryKeyTheAppLooksUpHasAText) {
    auto keys = keysInSources(testsupport::sourceFolder() / "Kestrova");
    ASSERT_GT(keys.size(), 50u) << "the sources were not found";
    std::vector<std::string> missing;
    for (const auto& key : keys) {
        if (localizedString(key) == key) missing.push_back(key);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
