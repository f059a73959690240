/*
 * Covers the free functions on strings: table lookup with placeholder filling, number and yes/no
 * reading, capitalisation and the domain of an e-mail address. They keep no state between calls,
 * so the tests are mostly tables of input and expected result. Several cases use text beyond
 * ASCII, where working byte by byte would give wrong answers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Shared/Extensions/StringExtensions.h"

TEST(StringExtensions, LooksUpTheStringTableAndFallsBackToTheKey) {
    EXPECT_EQ(localizedString("QK_Password_Complexity_Checker_Match"), "Passwords must match");
    EXPECT_EQ(localizedString("QK_Password_Complexity_Checker_Match", "a comment changes nothing"),
              "Passwords must match");
    EXPECT_EQ(localizedString("QK_Not_In_The_Table"), "QK_Not_In_The_Table");
    // A missing key is its own format; its placeholders are filled safely, never by printf.
    EXPECT_EQ(localizedString("QK_Missing %@ has %d", "", "Ann", 3), "QK_Missing Ann has 3");
    // Only some placeholders take arguments: %s and %n are copied as they stand and use none up,
    // so 1.5 goes to %@.
    EXPECT_EQ(localizedString("QK_Missing %s %n %@", "", 1.5), "QK_Missing %s %n 1.5");
    // A placeholder without an argument becomes empty, which leaves the space before it at the
    // end.
    EXPECT_EQ(localizedString("QK_Missing %@ %@", "", "one"), "QK_Missing one ");
}

TEST(StringExtensions, IsNumberAcceptsDecimalDigitsOfAnyScriptOnly) {
    // The last text is made of the Arabic-Indic digits one and two.
    for (const std::string text : {"0", "0000", "009", "\u0661\u0662"}) EXPECT_TRUE(isNumber(text)) << text;
    // The last text is a lone byte that is not valid UTF-8; it is rejected like any other
    // non-digit.
    for (const std::string text : {"", "100-1", "10@10", "555\"", "is: xx-5630", " 1", "1.5", "\xff"}) {
        EXPECT_FALSE(isNumber(text)) << text;
    }
}

TEST(StringExtensions, BoolValueReadsYesNoWordsInAnyCase) {
    // Surrounding spaces are not trimmed, so " yes" is unreadable and gives nullopt, which differs
    // from false.
    const std::vector<std::pair<std::string, std::optional<bool>>> cases{
        {"YES", true}, {"T", true},      {"1", true},          {"y", true},           {"True", true},
        {"No", false}, {"0", false},     {"FALSE", false},     {"f", false},          {"n", false},
        {" yes", {}},  {"maybe", {}},    {"", {}},             {"yes ", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(boolValue(text), expected) << "\"" << text << "\"";
}

TEST(StringExtensions, CapitalisationRules) {
    // The text is cut at the first underscore, then its words are joined without spaces: "A_B C"
    // leaves only "A".
    const std::vector<std::pair<std::string, std::string>> categories{
        {"FINANCIAL", "Financial"}, {"FINANCIAL_DATA", "Financial"}, {"ONLINE ACTIVITY", "OnlineActivity"},
        {"contact", "contact"},     {"", ""},                        {"A_B C", "A"},
    };
    for (const auto& [text, expected] : categories) EXPECT_EQ(formatSelectedCategoryString(text), expected) << text;

    // Only the first letter of a lowercase word changes, so "IP" survives, and double spaces are
    // kept.
    const std::vector<std::pair<std::string, std::string>> words{
        {"email address", "Email Address"}, {"IP address", "IP Address"}, {"data and data", "Data And Data"},
        {"a  b", "A  B"},                   {"", ""},                     {"\u00e9t\u00e9", "\u00c9t\u00e9"},
    };
    for (const auto& [text, expected] : words) EXPECT_EQ(capitalizeLowercasedWords(text), expected) << text;

    EXPECT_EQ(capitalizingFirstLetter("hello World"), "Hello World");
    EXPECT_EQ(capitalizingFirstLetter(""), "");
    // One character can grow into two: the sharp s has SS as its capital.
    EXPECT_EQ(capitalizingFirstLetter("\u00dfe"), "SSe");
    EXPECT_EQ(capitalizingFirstLetter("e\u0301cole"), "E\u0301cole");
}

TEST(StringExtensions, EmailAddressDomainIsTheProviderWordAfterTheLastAt) {
    EXPECT_EQ(emailAddressDomain("jane@GMail.com"), "gmail");
    EXPECT_EQ(emailAddressDomain("jane@outlook.co.uk"), "outlook");
    EXPECT_EQ(emailAddressDomain("jane"), std::nullopt);
    // An empty result means that nothing follows the sign, while nullopt means that there is no
    // sign at all.
    EXPECT_EQ(emailAddressDomain("jane@"), "");
    EXPECT_EQ(emailAddressDomain("a@b@hotmail.com"), "hotmail");
    EXPECT_EQ(emailAddressDomain("working@domain"), "domain");
}
