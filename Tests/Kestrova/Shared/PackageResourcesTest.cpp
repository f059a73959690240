/*
 * Reads JSON resources by name from a bundle laid over a temporary folder, and checks which
 * provider words pass as mail domains.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Kestrova/Shared/PackageResources.h"
#include "Tests/Support/TestSupport.h"

namespace {

TEST(PackageResources, JSONResourcesReadAsTheyAreOrNotAtAll) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.path() / "list.json") << R"([1, "two", null])";
    std::ofstream(folder.path() / "broken.json") << R"({"open": )";
    // A bare number is a complete JSON document, so the reader must not insist on an object or
    // array at the top.
    std::ofstream(folder.path() / "single.json") << "42";
    auto bundle = platform::Bundle::atPath(folder.path());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(readFromJSON("list", *bundle), nlohmann::json::parse(R"([1, "two", null])"));
    EXPECT_EQ(readFromJSON("single", *bundle), nlohmann::json(42));
    // A broken file and a missing one give the same empty result; the caller cannot tell them
    // apart.
    EXPECT_EQ(readFromJSON("broken", *bundle), std::nullopt);
    EXPECT_EQ(readFromJSON("missing", *bundle), std::nullopt);
    EXPECT_EQ(readFromJSON("../list", *bundle), std::nullopt);
}

TEST(PackageResources, OnlyTheKnownProviderWordsAreMailDomains) {
    for (const char* word : {"microsoft", "skype", "live", "outlook", "hotmail", "msn", "gmail"})
        EXPECT_TRUE(isValidEmailDomain(word)) << word;
    // Matching is case-sensitive and takes the bare word only.
    for (const char* word : {"GMAIL", "Outlook", "ann@gmail.com", "gmail.com", "yahoo", ""})
        EXPECT_FALSE(isValidEmailDomain(word)) << word;
}

}  // namespace
