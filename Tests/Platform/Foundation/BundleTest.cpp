/*
 * Checks how named resources, property lists and localized strings are read from a folder, and how
 * the strings parser recovers from malformed text. The fixture writes real files, and its tests
 * open a bundle over them and compare what it returns; a test that needs a strings table writes it
 * before opening the bundle. The parser tests pass text straight in, without a folder. The last
 * test uses the resource folder beside the running executable, so it depends on the build tree and
 * on Linux's /proc.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Foundation/Bundle.h"
#include "Tests/Support/Files.h"
#include "Tests/Support/TestSupport.h"

using platform::Bundle;
using platform::parseStringsTable;
using testsupport::writeFile;

namespace {

class BundleFixture : public ::testing::Test {
protected:
    BundleFixture() {
        writeFile(folder.path() / "Resources" / "Settings.json", R"({"a": [1, 2]})");
        writeFile(folder.path() / "Resources" / "README", "no type");
        writeFile(folder.path() / "Resources" / "ConfigLocal.plist",
                  "<plist version=\"1.0\"><dict><key>emailProviders</key><dict><key>clientID</key>"
                  "<string>id-1</string></dict></dict></plist>");
        // The text stops inside the dict, so propertyList() must give nothing for it.
        writeFile(folder.path() / "Resources" / "Broken.plist", "<plist><dict><key>a</key>");
        writeFile(folder.path() / "Resources" / "Info.plist",
                  "<plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key><string>2.3.4</string>"
                  "<key>CFBundleVersion</key><string>17</string></dict></plist>");
        std::filesystem::create_directories(folder.path() / "Resources" / "KestrovaViz.bundle");
        // A real file one level above Resources: "../secret" with "txt" would reach it if the name
        // were simply joined to the folder.
        writeFile(folder.path() / "secret.txt", "outside");
    }
    // Dereferences without a check, which relies on the constructor having filled Resources first.
    Bundle bundle() const { return *Bundle::atPath(folder.path() / "Resources"); }

    testsupport::TemporaryFolder folder;
};

}  // namespace

TEST_F(BundleFixture, FindsResourcesByNameAndType) {
    auto resources = bundle();
    EXPECT_EQ(resources.path("Settings", "json"), resources.bundlePath() / "Settings.json");
    // An empty type adds no dot: the file is "README", not "README.".
    EXPECT_EQ(resources.path("README", ""), resources.bundlePath() / "README");
    EXPECT_EQ(resources.path("KestrovaViz", "bundle"), resources.bundlePath() / "KestrovaViz.bundle");
    EXPECT_TRUE(Bundle::atPath(*resources.path("KestrovaViz", "bundle")));
    EXPECT_FALSE(resources.path("Settings", "plist"));
    EXPECT_FALSE(resources.path("Missing", "json"));

    auto bytes = resources.data("Settings", "json");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(nlohmann::json::parse(*bytes), nlohmann::json({{"a", {1, 2}}}));
    EXPECT_FALSE(resources.data("KestrovaViz", "bundle"));  // a folder has no bytes
    EXPECT_FALSE(Bundle::atPath(folder.path() / "Nowhere"));
    // The file exists, but only a folder can be opened as a bundle.
    EXPECT_FALSE(Bundle::atPath(folder.path() / "secret.txt"));
}

TEST_F(BundleFixture, NamesNeverLeaveTheFolder) {
    auto resources = bundle();
    // Separators are refused in the type as well as the name: "secret" and "./../txt" join to
    // "secret../../txt". The explicit length 9 keeps the eight letters of "Settings" and the null
    // after them; a call taking a C string would end the path there, before the type.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"../secret", "txt"},
        {"../etc/passwd", ""},
        {"..", ""},
        {"/etc/passwd", ""},
        {"sub/Settings", "json"},
        {"Settings", "/json"},
        {"secret", "./../txt"},
        {"", "json"},
        {std::string("Settings\0x", 9), "json"},
    };
    for (const auto& [name, type] : refused) {
        EXPECT_FALSE(resources.path(name, type)) << name << "." << type;
        EXPECT_FALSE(resources.data(name, type)) << name << "." << type;
    }
}

TEST_F(BundleFixture, ReadsPropertyListsAndTheInformationDictionary) {
    auto resources = bundle();
    auto config = resources.propertyList("ConfigLocal");
    ASSERT_TRUE(config);
    EXPECT_EQ((*config)["emailProviders"]["clientID"], "id-1");
    // A malformed list and a missing one look the same to the caller.
    EXPECT_FALSE(resources.propertyList("Broken"));
    EXPECT_FALSE(resources.propertyList("Missing"));
    EXPECT_EQ(resources.infoDictionary().value("CFBundleShortVersionString", ""), "2.3.4");
    EXPECT_EQ(resources.infoDictionary().value("CFBundleVersion", ""), "17");

    // This folder has no Info.plist. The dictionary must still be an empty object, not null,
    // because value() throws on JSON that is not an object.
    auto empty = *Bundle::atPath(folder.path());
    EXPECT_TRUE(empty.infoDictionary().is_object());
    EXPECT_TRUE(empty.infoDictionary().empty());
}

TEST_F(BundleFixture, LocalizedStringFallsBackToTheKeyAndReportsBadEntries) {
    writeFile(folder.path() / "Resources" / "Localizable.strings",
              "/* header */\n"
              "\"QK_Signup_Create_UserName\" = \"Hi %@\";\n"
              "\"QK_Broken\" = \"no semicolon\"\n"
              "\"QK_Empty\" = \"\";\n");
    auto resources = bundle();
    // Starts after the bundle is opened and still catches the report, so the table is parsed later
    // than that. Four lookups leave one line, so the problem is not repeated for each lookup.
    platform::testing::ConsoleCapture console;
    EXPECT_EQ(resources.localizedString("QK_Signup_Create_UserName", "Hi %@"), "Hi %@");
    // An empty value is a valid entry and does not fall back to the key.
    EXPECT_EQ(resources.localizedString("QK_Empty"), "");
    EXPECT_EQ(resources.localizedString("QK_No_Account_Error"), "QK_No_Account_Error");
    EXPECT_EQ(resources.localizedString("QK_Broken"), "QK_Broken");
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Localizable.strings line 3: expected \";\" after the value"});

    auto withoutTable = *Bundle::atPath(folder.path());
    EXPECT_EQ(withoutTable.localizedString("QK_Anything"), "QK_Anything");
}

TEST(StringsTable, ParsesEntriesCommentsAndEscapes) {
    // Starts with a UTF-8 byte order mark, and the block comment holds text shaped like an entry;
    // neither may produce an entry or a problem. The surrogates D83D and DE00 combine to 10000 +
    // 3D * 400 + 200 = 1F600 in hexadecimal, the emoji expected below.
    auto table = parseStringsTable(
        "\xEF\xBB\xBF/* A block\n   comment \"x\" = \"y\"; */\n"
        "// a line comment\n"
        "\"QK_Plain\" = \"Plain text\";\n"
        "\"QK_Escapes\"=\"Say \\\"hi\\\"\\\\ now\\n\\tthen\";\n"
        "  \"QK_Spaced\"   =   /* inline */ \"spaced\" ;   // trailing\n"
        "\"QK_Unicode\" = \"caf\\U00e9 \\UD83D\\UDE00 Zoë\";\n"
        "\"QK_Multi\" = \"two\nlines\";\n"
        "\"QK_Format\" = \"%1$@ has %2$d%%\";\n");
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(table.problems.empty()) << table.problems.front();
    const std::unordered_map<std::string, std::string> expected = {
        {"QK_Plain", "Plain text"}, {"QK_Escapes", "Say \"hi\"\\ now\n\tthen"},
        {"QK_Spaced", "spaced"},    {"QK_Unicode", "café 😀 Zoë"},
        {"QK_Multi", "two\nlines"}, {"QK_Format", "%1$@ has %2$d%%"},
    };
    EXPECT_EQ(table.entries, expected);
}

TEST(StringsTable, SkipsMalformedEntriesAndKeepsTheLastOfDuplicateKeys) {
    auto table = parseStringsTable(
        "\"QK_A\" = \"first\";\n"           // 1
        "QK_Unquoted = \"x\";\n"            // 2
        "\"QK_NoEquals\" \"x\";\n"          // 3
        "\"QK_BadEscape\" = \"\\q\";\n"     // 4
        "\"QK_BadUnicode\" = \"\\U12\";\n"  // 5
        "\"QK_Lone\" = \"\\UD800x\";\n"     // 6
        "\"QK_A\" = \"second\";\n"          // 7
        "\"QK_B\" = \"b\";\n"               // 8
        "\"QK_Open\" = \"never closed;\n"   // 9
        "\"QK_C\" = \"c\";\n"               // 10
        "/* unclosed comment\n");           // 11
    const std::unordered_map<std::string, std::string> expected = {{"QK_A", "second"}, {"QK_B", "b"}, {"QK_C", "c"}};
    EXPECT_EQ(table.entries, expected);
    const std::vector<std::string> problems = {
        "line 2: expected a quoted key",
        "line 3: expected \"=\" after the key",
        "line 4: unknown escape \"\\q\"",
        "line 5: a \\U escape needs four hexadecimal digits",
        "line 6: a \\U escape holds a lone high surrogate",
        "line 7: the key \"QK_A\" appears again; this later entry wins",
        "line 9: expected \";\" after the value",
        "line 11: the comment is never closed",
    };
    EXPECT_EQ(table.problems, problems);

    // Text ending inside a key loses only that entry; the one before it stays.
    auto unterminated = parseStringsTable("\"QK_A\" = \"a\";\n\"QK_End");
    EXPECT_EQ(unterminated.entries.size(), 1u);
    EXPECT_EQ(unterminated.problems, std::vector<std::string>{"line 2: the quoted key is never closed"});
}

TEST(Bundle, MainIsTheResourceFolderBesideTheExecutable) {
    const Bundle& main = Bundle::main();
    EXPECT_EQ(main.bundlePath().filename(), "Resources");
    // The link names the running binary, so the check does not depend on the working directory.
    EXPECT_EQ(main.bundlePath().parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
    // The app's shipped resources sit in that folder in the build tree.
    EXPECT_EQ(main.infoDictionary().value("CFBundleShortVersionString", ""), "1.0.0");
    // Comes from the shipped Info.plist, not the fixture's 17, so a new build number there has to
    // be matched here.
    EXPECT_EQ(main.infoDictionary().value("CFBundleVersion", ""), "1");
    platform::testing::ConsoleCapture console;
    EXPECT_EQ(main.localizedString("QK_Not_In_Table"), "QK_Not_In_Table");
    EXPECT_TRUE(console.lines().empty());
}
