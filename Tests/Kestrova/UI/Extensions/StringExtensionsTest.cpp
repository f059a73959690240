/*
 * Checks string helpers that turn a text into something else: a localized text, a yes-or-no value,
 * a recapitalized form, a mail provider name, an attributed string or a measured size. They are
 * called without a window or fixture, so the tests do not rely on one another. Most work through a
 * table of inputs and expected results, with the empty string among the inputs wherever it has a
 * rule of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/UI/Extensions/StringExtensions.h"

TEST(StringExtensions, LooksUpTheStringTableAndFallsBackToTheKey) {
    EXPECT_EQ(localizedString("QK_Password_Complexity_Checker_Match"), "Passwords must match");
    EXPECT_EQ(localizedString("QK_Password_Complexity_Checker_Match", "a comment changes nothing"),
              "Passwords must match");
    EXPECT_EQ(localizedString("QK_Not_In_The_Table"), "QK_Not_In_The_Table");
    // A missing key is its own format; its placeholders are filled safely, never by printf.
    EXPECT_EQ(localizedString("QK_Missing %@ has %d", "", "Ann", 3), "QK_Missing Ann has 3");
    // Placeholders of a kind the formatter does not fill stay in the text as written and use up no
    // argument, so 1.5 is still there for %@.
    EXPECT_EQ(localizedString("QK_Missing %s %n %@", "", 1.5), "QK_Missing %s %n 1.5");
    // When the arguments run out, the remaining placeholder becomes empty. The space before it
    // stays, hence the trailing blank.
    EXPECT_EQ(localizedString("QK_Missing %@ %@", "", "one"), "QK_Missing one ");
}

TEST(StringExtensions, IsNumberAcceptsDecimalDigitsOfAnyScriptOnly) {
    // The last accepted text is written in Arabic-Indic digits, so a plain comparison with '0' to
    // '9' would not be enough. In the list below, the empty string is no number, and \xff is a
    // byte that cannot occur in valid UTF-8.
    for (const std::string text : {"0", "0000", "009", "\u0661\u0662"}) EXPECT_TRUE(isNumber(text)) << text;
    for (const std::string text : {"", "100-1", "10@10", "555\"", "is: xx-5630", " 1", "1.5", "\xff"}) {
        EXPECT_FALSE(isNumber(text)) << text;
    }
}

TEST(StringExtensions, BoolValueReadsYesNoWordsInAnyCase) {
    // An empty pair of braces means no value, which is different from false. Surrounding spaces
    // are not trimmed, so " yes" is not recognised although "YES" is.
    const std::vector<std::pair<std::string, std::optional<bool>>> cases{
        {"YES", true},    {"T", true},  {"1", true},  {"y", true},  {"True", true}, {"No", false}, {"0", false},
        {"FALSE", false}, {"f", false}, {"n", false}, {" yes", {}}, {"maybe", {}},  {"", {}},      {"yes ", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(boolValue(text), expected) << "\"" << text << "\"";
}

TEST(StringExtensions, CapitalisationRules) {
    // The text is cut at the first underscore, so "A_B C" gives "A". Words in capitals are then
    // recapitalized and joined without the space, while an already lowercase "contact" is left
    // alone.
    const std::vector<std::pair<std::string, std::string>> categories{
        {"FINANCIAL", "Financial"},
        {"FINANCIAL_DATA", "Financial"},
        {"ONLINE ACTIVITY", "OnlineActivity"},
        {"contact", "contact"},
        {"", ""},
        {"A_B C", "A"},
    };
    for (const auto& [text, expected] : categories) EXPECT_EQ(formatSelectedCategoryString(text), expected) << text;

    // A word that already has capitals, such as "IP", keeps them, and a double space survives. The
    // last row shows that the first letter may be a non-ASCII one.
    const std::vector<std::pair<std::string, std::string>> words{
        {"email address", "Email Address"},
        {"IP address", "IP Address"},
        {"data and data", "Data And Data"},
        {"a  b", "A  B"},
        {"", ""},
        {"\u00e9t\u00e9", "\u00c9t\u00e9"},
    };
    for (const auto& [text, expected] : words) EXPECT_EQ(capitalizeLowercasedWords(text), expected) << text;

    EXPECT_EQ(capitalizingFirstLetter("hello World"), "Hello World");
    EXPECT_EQ(capitalizingFirstLetter(""), "");
    // One letter can become two in upper case: the sharp s turns into "SS". In the next case the
    // accent is a separate combining character, and it has to stay right behind its letter.
    EXPECT_EQ(capitalizingFirstLetter("\u00dfe"), "SSe");
    EXPECT_EQ(capitalizingFirstLetter("e\u0301cole"), "E\u0301cole");
}

// The result is the lowercased text between the last at sign and the next dot. No at sign gives no
// value, while an at sign with nothing behind it gives an empty string, so callers must tell the
// two apart.
TEST(StringExtensions, EmailAddressDomainIsTheProviderWordAfterTheLastAt) {
    EXPECT_EQ(emailAddressDomain("jane@GMail.com"), "gmail");
    EXPECT_EQ(emailAddressDomain("jane@outlook.co.uk"), "outlook");
    EXPECT_EQ(emailAddressDomain("jane"), std::nullopt);
    EXPECT_EQ(emailAddressDomain("jane@"), "");
    EXPECT_EQ(emailAddressDomain("a@b@hotmail.com"), "hotmail");
    EXPECT_EQ(emailAddressDomain("working@domain"), "domain");
}

TEST(StringExtensions, AttributedBoldTextBoldsTheFirstOccurrenceOfEachFoundSubText) {
    const ui::Font font = ui::Font::systemFont(14);
    const ui::Font bold = ui::Font::boldSystemFont(14);
    // "data" twice: only the first is bold; "missing" is skipped; a non-ASCII prefix counts in UTF-16 units.
    auto text = attributedBoldText("é data and data", {"data", "missing"}, font);
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[0].attributes().font, font);
    // The accented letter takes two bytes in UTF-8 but one UTF-16 unit. With the space after it,
    // "data" starts at 2 and runs for 4 units. Counting bytes would have given 3.
    EXPECT_EQ(text.runs()[1].range, (ui::TextRange{2, 4}));
    EXPECT_EQ(text.runs()[1].attributes().font, bold);
    EXPECT_EQ(text.runs()[2].attributes().font, font);

    EXPECT_EQ(attributedBoldText("plain", {"absent"}, font), attributedString("plain", font));
    EXPECT_TRUE(toAttributedString("plain").runs().front().attributes() == ui::TextAttributes{});
}

TEST(StringExtensions, MeasuresTextInWholePoints) {
    const ui::Font font = ui::Font::systemFont(15);
    const std::string sentence = "The quick brown fox jumps over the lazy dog again and again";
    double oneLine = height("Fox", 1000, font);
    double wrapped = height(sentence, 80, font);
    EXPECT_EQ(oneLine, std::ceil(oneLine));
    EXPECT_GT(oneLine, 0);
    // A width of 80 points is far too narrow for the sentence, so it wraps to at least three
    // lines, while "Fox" with 1000 points fits on one.
    EXPECT_GE(wrapped, 3 * oneLine);
    EXPECT_EQ(height("", 100, font), 0);

    double lineWidth = width(sentence, 20, font);
    EXPECT_EQ(lineWidth, std::ceil(lineWidth));
    EXPECT_GE(lineWidth, font.widthOfText(sentence));
    // Rounding up adds less than one point, so the upper limit of two leaves some slack while
    // still catching a result that is padded.
    EXPECT_LT(lineWidth, font.widthOfText(sentence) + 2);
    EXPECT_LT(width("Fox", 20, font), lineWidth);
}
