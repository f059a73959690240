/*
 * Checks that bundled JSON and RTF files are read whole or reported as absent, and that provider
 * words are matched exactly. The reading tests write their files to a temporary folder, open it as
 * a bundle and ask for resources by name without extension.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Kestrova/UI/Extensions/RichTextResources.h"
#include "Kestrova/Core/PackageResources.h"
#include "Tests/Support/TestSupport.h"

namespace {

TEST(PackageResources, JSONResourcesReadAsTheyAreOrNotAtAll) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.path() / "list.json") << R"([1, "two", null])";
    std::ofstream(folder.path() / "broken.json") << R"({"open": )";
    std::ofstream(folder.path() / "single.json") << "42";
    auto bundle = platform::Bundle::atPath(folder.path());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(readFromJSON("list", *bundle), nlohmann::json::parse(R"([1, "two", null])"));
    // A bare number is a valid document; the top level need not be an array or object.
    EXPECT_EQ(readFromJSON("single", *bundle), nlohmann::json(42));
    EXPECT_EQ(readFromJSON("broken", *bundle), std::nullopt);
    EXPECT_EQ(readFromJSON("missing", *bundle), std::nullopt);
    EXPECT_EQ(readFromJSON("../list", *bundle), std::nullopt);
}

TEST(PackageResources, RichTextResourcesReadAsStyledTextOrNotAtAll) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.path() / "Brief.rtf") << R"({\rtf1\ansi {\b Short} notice\par})";
    std::ofstream(folder.path() / "plain.rtf") << "Short notice";
    // Shares the base name with Brief.rtf, so the result also shows that the extension picks the
    // file.
    std::ofstream(folder.path() / "Brief.txt") << R"({\rtf1 other})";
    auto bundle = platform::Bundle::atPath(folder.path());
    ASSERT_TRUE(bundle);
    auto text = readFromRTF("Brief", *bundle);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "Short notice\n");
    EXPECT_EQ(text->attributesAt(0).font->weightValue(), 700);
    // "Short" covers offsets 0 to 4 and the space is 5, so offset 6 is the "n" of "notice", after
    // the bold group has closed.
    EXPECT_EQ(text->attributesAt(6).font->weightValue(), 400);
    EXPECT_EQ(readFromRTF("plain", *bundle), std::nullopt);
    EXPECT_EQ(readFromRTF("missing", *bundle), std::nullopt);
    EXPECT_EQ(readFromRTF("../Brief", *bundle), std::nullopt);
}

TEST(PackageResources, OnlyTheKnownProviderWordsAreMailDomains) {
    for (const char* word : {"microsoft", "skype", "live", "outlook", "hotmail", "msn", "gmail"})
        EXPECT_TRUE(isValidEmailDomain(word)) << word;
    // Matching is case-sensitive and takes the whole word, so neither a full address nor
    // "gmail.com" passes.
    for (const char* word : {"GMAIL", "Outlook", "ann@gmail.com", "gmail.com", "yahoo", ""})
        EXPECT_FALSE(isValidEmailDomain(word)) << word;
}

}  // namespace
