/*
 * Checks text functions that take and return UTF-8 while counting in three units: bytes, UTF-16
 * units and user-perceived characters. The tests go from counting and cutting, through converting
 * offsets and ranges between the units, to case mapping, normalization, trimming and digits. Most
 * are tables whose rows give an input and the expected results. Ill-formed input runs through many
 * of them: it is read as U+FFFD, and results carry that character in its place.
 */
#include <gtest/gtest.h>

#include "Platform/Text/Testing/ScopedDeviceLocale.h"
#include "Platform/Text/Text.h"

namespace text = platform::text;
using text::ByteRange;
using text::NotFound;
using text::Range;

namespace {
// "é" composed (one code point) and decomposed (e + combining acute).
const std::string composedE = "\u00e9";
// Two code points and two UTF-16 units that form one character, so it tells counting by code point
// from counting by cluster.
const std::string decomposedE = "e\u0301";
const std::string grinning = "\U0001F600";  // outside the BMP: two UTF-16 units, four bytes
// U+FFFD is one UTF-16 unit but three bytes in UTF-8, so text repaired with it can grow in bytes.
const std::string replacement = "\uFFFD";
}  // namespace

TEST(Text, CharacterCountCountsGraphemeClusters) {
    // The UTF-16 column follows from the code points. The family is three emoji of two units each
    // plus two joiners of one, 3 * 2 + 2 = 8. The flags are four regional indicators of two units,
    // 8 in all, which pair up from the left into two characters.
    const struct {
        std::string text;
        std::size_t characters;
        std::size_t utf16;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {decomposedE, 1, 2},
        {"a" + decomposedE + "\u0323b", 3, 5},  // two marks on one letter
        {grinning, 1, 2},
        {"\U0001F44D\U0001F3FD", 1, 4},                        // thumbs up with a skin tone
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1, 8},  // family joined by ZWJ
        {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2, 8},    // two flags side by side
        {"a\r\nb", 3, 4},                                      // CR LF is one character
        {"\u1100\u1161\u11A8", 1, 3},                          // Hangul jamo forming one syllable
        {"\xff\xfe", 2, 2},                                    // each ill-formed byte is one U+FFFD
        {"a\xe2\x82", 2, 2},                                   // a truncated sequence is one U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::characterCount(c.text), c.characters) << c.text;
        EXPECT_EQ(text::utf16Length(c.text), c.utf16) << c.text;
        // The split into characters must agree with the count, so both have to find the same
        // boundaries.
        EXPECT_EQ(text::characters(c.text).size(), c.characters) << c.text;
    }
}

TEST(Text, CharactersPrefixAndSuffixKeepClustersWhole) {
    const std::string thumbs = "\U0001F44D\U0001F3FD";
    const std::string sample = decomposedE + "x" + thumbs;
    EXPECT_EQ(text::characters(sample), (std::vector<std::string>{decomposedE, "x", thumbs}));
    EXPECT_EQ(text::prefix(sample, 1), decomposedE);
    EXPECT_EQ(text::prefix(sample, 2), decomposedE + "x");
    EXPECT_EQ(text::suffix(sample, 1), thumbs);
    // Asking for more characters than there are gives the whole text instead of failing.
    EXPECT_EQ(text::prefix(sample, 10), sample);
    EXPECT_EQ(text::suffix(sample, 10), sample);
    EXPECT_EQ(text::prefix(sample, 0), "");
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, the "a" would become part of the escape. The ill-formed byte counts as one
    // character and comes back repaired.
    EXPECT_EQ(text::prefix("\xff"
                           "a",
                           1),
              replacement);
}

TEST(Text, OffsetsConvertOnlyAtCharacterBoundaries) {
    const std::string sample = "a" + grinning + "b";  // UTF-16: a=0, pair=1..2, b=3; bytes: a=0, emoji=1..4, b=5
    const struct {
        std::size_t utf16;
        // Empty for an offset inside a character or past the end. The end itself is a valid
        // offset: UTF-16 offset 4 maps to byte 6, while 5 maps to nothing.
        std::optional<std::size_t> utf8;
    } forward[] = {{0, 0}, {1, 1}, {2, std::nullopt}, {3, 5}, {4, 6}, {5, std::nullopt}};
    for (const auto& c : forward) EXPECT_EQ(text::utf8Offset(sample, c.utf16), c.utf8) << c.utf16;

    const struct {
        std::size_t utf8;
        std::optional<std::size_t> utf16;
    } backward[] = {{0, 0}, {1, 1}, {2, std::nullopt}, {4, std::nullopt}, {5, 3}, {6, 4}, {7, std::nullopt}};
    for (const auto& c : backward) EXPECT_EQ(text::utf16Offset(sample, c.utf8), c.utf16) << c.utf8;

    // Both ends are converted: UTF-16 offsets 1 and 3 are bytes 1 and 5, which gives location 1
    // and length 4.
    EXPECT_EQ(text::utf8Range(sample, Range{1, 2}), (ByteRange{1, 4}));
    // The end, 1 + 1 = 2, falls between the two halves of the pair, so the range has no
    // counterpart in bytes.
    EXPECT_EQ(text::utf8Range(sample, Range{1, 1}), std::nullopt);
    EXPECT_EQ(text::utf8Range(sample, Range{}), std::nullopt);
    EXPECT_EQ(text::utf8Range(sample, Range{2, NotFound}), std::nullopt);
    EXPECT_EQ(text::utf16Range(sample, ByteRange{5, 1}), (Range{3, 1}));
    // The start is valid but the end, 5 + 9 = 14, lies beyond the 6 bytes. The range is refused,
    // not shortened to fit.
    EXPECT_EQ(text::utf16Range(sample, ByteRange{5, 9}), std::nullopt);

    // An ill-formed byte is one unit wide in both forms.
    EXPECT_EQ(text::utf8Offset("\xff"
                               "b",
                               1),
              1u);
    EXPECT_EQ(text::toUTF16("\xff"
                            "b"),
              u"\uFFFDb");
    // A high surrogate with no low one after it cannot be written in UTF-8, so it becomes U+FFFD.
    EXPECT_EQ(text::fromUTF16(u"a\xD800"
                              "b"),
              "a" + replacement + "b");
}

TEST(Text, ReplacingCharactersAppliesUTF16Ranges) {
    const std::string sample = "a" + grinning + "b";
    const struct {
        Range range;
        std::string with;
        // Empty when the range does not fit the 4 units of the sample: {3, 2} would end at 5. {4,
        // 0} starts exactly at the end and therefore appends. Unlike in the conversions above, an
        // end inside a surrogate pair is accepted.
        std::optional<std::string> expected;
    } cases[] = {
        {{1, 2}, "x", "axb"},
        {{0, 0}, ">", ">" + sample},
        {{4, 0}, "c", sample + "c"},
        {{0, 4}, "", ""},
        {{1, 1}, "", "a" + replacement + "b"},  // half a surrogate pair left behind
        {{3, 2}, "x", std::nullopt},
        {{5, 0}, "x", std::nullopt},
        {{NotFound, 0}, "x", std::nullopt},
        {{1, NotFound}, "x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::replacingCharacters(sample, c.range, c.with), c.expected)
            << c.range.location << "," << c.range.length;
    }
    EXPECT_EQ(text::substring(sample, Range{1, 2}), grinning);
    EXPECT_EQ(text::substring(sample, Range{3, 2}), std::nullopt);
}

TEST(Text, CaseMappingIsTheLocaleIndependentUnicodeMapping) {
    // A Turkish device must not change it: "i" still uppers to "I".
    platform::testing::ScopedDeviceLocale turkish("tr_TR");
    const struct {
        std::string text;
        std::string lower;
        std::string upper;
    } cases[] = {
        {"HeLLo 123", "hello 123", "HELLO 123"},
        {"istanbul", "istanbul", "ISTANBUL"},
        {"\u0130", "i\u0307", "\u0130"},                                     // capital I with dot above
        {"stra\u00dfe", "stra\u00dfe", "STRASSE"},                           // ß has no single upper-case letter
        {"\u03a3\u0391\u03a3", "\u03c3\u03b1\u03c2", "\u03a3\u0391\u03a3"},  // final sigma
        {"Tools & Utilities", "tools & utilities", "TOOLS & UTILITIES"},
        {"\xff"
         "A",
         replacement + "a", replacement + "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::lowercased(c.text), c.lower) << c.text;
        EXPECT_EQ(text::uppercased(c.text), c.upper) << c.text;
    }
}

TEST(Text, CapitalizedUppersTheFirstLetterOfEachWordAndLowersTheRest) {
    // The rows show what begins a word: a letter after a space, a hyphen or a digit is raised, as
    // in "1St", but one after an apostrophe is not, as in "O'neil". Runs of spaces stay as they
    // are. A leading ß becomes "Ss", not "SS".
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"yahoo", "Yahoo"},
        {"invalidEmail", "Invalidemail"},
        {"HELLO wORLD", "Hello World"},
        {"email  address ", "Email  Address "},
        {"jean-luc", "Jean-Luc"},
        {"o'neil", "O'neil"},
        {"1st place", "1St Place"},
        {"stra\u00dfe", "Stra\u00dfe"},
        {"\u00dfa", "Ssa"},
        {decomposedE + "lan", "E\u0301lan"},
        {"\u00e9LAN vital", "\u00c9lan Vital"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::capitalized(c.text), c.expected) << c.text;
}

TEST(Text, CanonicallyEquivalentTextsAreEqual) {
    EXPECT_EQ(text::normalizedNFC(decomposedE), composedE);
    EXPECT_EQ(text::normalizedNFC("plain"), "plain");
    // The two strings differ in their bytes, so an ordinary comparison would call them unequal.
    EXPECT_TRUE(text::canonicallyEqual(composedE, decomposedE));
    EXPECT_FALSE(text::canonicallyEqual("e", composedE));
    // The two marks below and above may come in either order.
    EXPECT_TRUE(text::canonicallyEqual("a\u0301\u0323", "a\u0323\u0301"));

    // Zero must mean canonical equality here too, so that ordering and equality agree on the same
    // texts.
    EXPECT_EQ(text::compareCanonically("caf" + composedE, "caf" + decomposedE), 0);
    EXPECT_LT(text::compareCanonically("Zebra", "apple"), 0);  // code-point order: upper case first
    EXPECT_GT(text::compareCanonically("b", "a"), 0);
    EXPECT_LT(text::compareCanonically("", "a"), 0);
}

TEST(Text, TrimmingRemovesWhitespaceAndOptionallyNewlinesAtBothEnds) {
    const struct {
        std::string text;
        // Newlines count as text here, so they also shield the spaces next to them: "\n a \n"
        // stays whole, whereas the other function takes both and leaves "a".
        std::string whitespace;
        std::string whitespaceAndNewlines;
    } cases[] = {
        {"  a b \t", "a b", "a b"},
        {"\n a \n", "\n a \n", "a"},
        {"\u00a0x\u3000", "x", "x"},                  // no-break and ideographic spaces
        {"\u2028x\u0085\r", "\u2028x\u0085\r", "x"},  // line separator, NEL
        {" \t ", "", ""},
        {"", "", ""},
        {" \xff ", replacement, replacement},
        {"x\u200B", "x\u200B", "x\u200B"},  // zero-width space is not white space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::trimmingWhitespace(c.text), c.whitespace) << c.text;
        EXPECT_EQ(text::trimmingWhitespaceAndNewlines(c.text), c.whitespaceAndNewlines) << c.text;
    }
}

TEST(Text, DecimalDigitsAreEveryScriptsDigits) {
    EXPECT_TRUE(text::isDecimalDigit(U'7'));
    EXPECT_TRUE(text::isDecimalDigit(U'\u0663'));   // Arabic-Indic three
    EXPECT_TRUE(text::isDecimalDigit(U'\uFF15'));   // full-width five
    EXPECT_FALSE(text::isDecimalDigit(U'\u00B2'));  // superscript two
    EXPECT_FALSE(text::isDecimalDigit(U'\u00BD'));  // one half
    EXPECT_FALSE(text::isDecimalDigit(U'\u2163'));  // Roman numeral four

    // Empty text passes the all-digits test, as it holds nothing that is not a digit; a caller
    // that needs at least one digit has to check for that itself. Digits that are kept stay in
    // their own script and are not turned into 0 to 9.
    const struct {
        std::string text;
        bool allDigits;
        std::string digits;
    } cases[] = {
        {"0099", true, "0099"},
        {"", true, ""},
        {"\u0967\u0968", true, "\u0967\u0968"},  // Devanagari one two
        {"100-1", false, "1001"},
        {"(555) \u0663\u0664-12x", false, "555\u0663\u066412"},
        {"1.5", false, "15"},
        {"12\xff", false, "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::consistsOfDecimalDigits(c.text), c.allDigits) << c.text;
        // An ill-formed byte is dropped like other non-digits, so "12\xff" gives "12" with no
        // U+FFFD left in it.
        EXPECT_EQ(text::keepingDecimalDigits(c.text), c.digits) << c.text;
    }
}
