#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Tests/Support/LayeringCheck.h"

namespace {

// Every quoted "QK_…" text in the app's sources. A text ending in "_" is the front of a key built at run time
// (a service's error code follows it), whose entries are optional by design.
std::set<std::string> keysInSources(const std::filesystem::path& folder) {
    auto isKeyCharacter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const auto content = text.str();
        for (auto quote = content.find("\"QK_"); quote != std::string::npos; quote = content.find("\"QK_", quote + 1)) {
            auto end = quote + 1;
            while (end < content.size() && isKeyCharacter(content[end])) ++end;
            if (end < content.size() && content[end] == '"' && content[end - 1] != '_')
                keys.insert(content.substr(quote + 1, end - quote - 1));
        }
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
