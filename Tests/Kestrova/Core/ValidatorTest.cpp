/*
 * Checks the Validator's static text rules, mostly by running tables of inputs and expected
 * answers through them. The field filters are given the text before an edit, the UTF-16 range
 * being replaced and the replacement, and say whether the edit may go in; they never see or return
 * the resulting text. The whole-text checks and the address classifier get one finished string
 * instead. No test sets up or shares state, so rows and tests can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kestrova/Core/Validator.h"

namespace {

using Status = Validator::EmailValidateStatus;
using platform::text::Range;

// One row of a filter table: the text already in the field, what is typed, and the expected
// answer. Only the phone test reads location; the name and e-mail tests place every row at the end
// of the text with atEnd, so their rows leave it out.
struct Keystroke {
    std::string fieldText;
    std::string replacement;
    bool accepted;
    std::size_t location = 0;
};

// Where a keystroke lands when typed at the end of the field.
Range atEnd(const std::string& text) { return {platform::text::utf16Length(text), 0}; }

}  // namespace

TEST(Validator, NameFilterRefusesLeadingAndDoubledSignsAndStopsAtFortyCharacters) {
    // One short of the limit, so both sides of it can be tried: 39 + "a" makes 40 and is accepted,
    // 40 + "a" is refused. An empty replacement stays allowed at 40, or a full field could no
    // longer be shortened.
    const std::string thirtyNine(39, 'a');
    // The doubled-sign rows pair the last character of the field with the typed one: a second
    // space or hyphen is refused, while a letter after either goes in. Accented letters are
    // refused like digits and symbols, so only unaccented letters, spaces, hyphens and apostrophes
    // appear in accepted rows.
    const std::vector<Keystroke> keystrokes{
        {"", " ", false},
        {"", "'", false},
        {"", "-", false},
        {"", "J", true},
        {"Ann ", " ", false},
        {"Ann ", "B", true},
        {"Ann-", "-", false},
        {"Ann-", "B", true},
        {"O\u2019", "'", false},
        {"O'", "'", true},
        {"Ann", "7", false},
        {"Ann", "@", false},
        {"Ann", "!", false},
        {"Ann", "#", false},
        {"Ann", "$", false},
        {"Ann", "%", false},
        {"Ann", "\u00e9", false},
        {"Ann", "Marie-Louise O'Neil", true},
        {thirtyNine, "a", true},
        {thirtyNine + "a", "a", false},
        {thirtyNine + "a", "", true},
        // A paste is judged by the text before it, so a long one may still go in.
        {thirtyNine, "abcdef", true},
    };
    for (const auto& k : keystrokes) {
        // The range is counted in UTF-16 units, not bytes: "O" followed by the curly apostrophe is
        // four UTF-8 bytes but gives location 2. EXPECT rather than ASSERT lets the remaining rows
        // run after a failure, and the message names the row.
        EXPECT_EQ(Validator::validateName(k.fieldText, atEnd(k.fieldText), k.replacement), k.accepted)
            << "\"" << k.fieldText << "\" + \"" << k.replacement << "\"";
    }
}

TEST(Validator, EmailFilterHasNoCharacterFilterAndStopsAt256Characters) {
    // With 255 characters one more reaches the limit of 256 and is accepted; with 256 the next is
    // refused, but an empty replacement still passes.
    const std::string full(255, 'a');
    const std::vector<Keystroke> keystrokes{
        {"", " ", false},
        {"", "-", false},
        {"", "@", true},
        {"jo ", " ", false},
        {"jo-", "-", false},
        {"jo\u2019", "'", false},
        {"jo", "&", true},
        {full, "a", true},
        {full + "a", "a", false},
        {full + "a", "", true},
        // Counts are characters, not bytes: 255 two-byte letters still take one more.
        {[] {
             // The string constructor that repeats a character takes a single char, so a two-byte
             // letter has to be appended in a loop. The result is 510 bytes; a limit measured in
             // bytes would already be exceeded and would refuse the "a".
             std::string s;
             for (int i = 0; i < 255; ++i) s += "\u00e9";
             return s;
         }(),
         "a", true},
    };
    for (const auto& k : keystrokes) {
        // Only the first ten bytes of the field go into the message, since some rows hold hundreds
        // of characters.
        EXPECT_EQ(Validator::validateEmail(k.fieldText, atEnd(k.fieldText), k.replacement), k.accepted)
            << "\"" << k.fieldText.substr(0, 10) << "\" + \"" << k.replacement << "\"";
    }
}

// A sign is refused wherever the edit starts at the beginning of the field, also in front of text already there
// and over a selection that starts there; elsewhere in the text only the doubled-sign checks at its end apply.
TEST(Validator, NameAndEmailFiltersRefuseASignAtTheStartWhereverTheCaretIsAndWhatTheFieldHolds) {
    // Unlike Keystroke, an Edit carries a full range, so a row can replace a selection as well as
    // insert: {1, 2} on "Ana" with "-" replaces "na" and would leave "A-".
    struct Edit {
        const char* where;
        std::string fieldText;
        Range range;
        std::string replacement;
        bool accepted;
    };
    // Location 0 decides the refusals at the start, whatever the length of the selection. Past the
    // start, "An-" with "-" at 1 is refused because the text ends in a hyphen, while "A-na" with
    // "-" at 2 is accepted although the result would read "A--na".
    const std::vector<Edit> edits{
        {"caret at the start", "Ana", {0, 0}, "-", false},
        {"caret at the start", "Ana", {0, 0}, " ", false},
        {"caret at the start", "Ana", {0, 0}, "'", false},
        {"caret at the start", "Ana", {0, 0}, "B", true},
        {"caret in the middle", "Ana", {1, 0}, "-", true},
        {"caret in the middle", "Ana", {2, 0}, " ", true},
        {"caret in the middle", "Ana", {1, 0}, "'", true},
        // The doubled-sign checks read the end of the text, not the character before the caret.
        {"caret in the middle", "An-", {1, 0}, "-", false},
        {"caret in the middle", "A-na", {2, 0}, "-", true},
        {"selection from the start", "Ana", {0, 3}, "-", false},
        {"selection from the start", "Ana", {0, 1}, "'", false},
        {"selection from the start", "Ana", {0, 3}, "Bo", true},
        {"selection in the middle", "Ana", {1, 2}, "-", true},
        {"selection in the middle", "Ana Lee", {3, 4}, " ", true},
    };
    for (const auto& e : edits) {
        // Both expectations below share this trace, which shows the range as location+length, for
        // example "1+2".
        SCOPED_TRACE(std::string(e.where) + ": \"" + e.fieldText + "\" at " + std::to_string(e.range.location) + "+" +
                     std::to_string(e.range.length) + " with \"" + e.replacement + "\"");
        // Name and e-mail filters must give the same answer for each row, so a row that only suits
        // one of them does not belong in this table.
        EXPECT_EQ(Validator::validateName(e.fieldText, e.range, e.replacement), e.accepted) << "name filter";
        EXPECT_EQ(Validator::validateEmail(e.fieldText, e.range, e.replacement), e.accepted) << "e-mail filter";
    }
}

TEST(Validator, PhoneFilterTakesDigitsAndNeverALeadingZeroOrOne) {
    // The caret matters here, so each row states it: "0" is accepted at 3 behind "555" but refused
    // at 0 in front of it. The refusal is shown for a lone "0" or "1"; the longer "0123" is
    // accepted at the same place.
    const std::vector<Keystroke> keystrokes{
        {"", "0", false, 0},    {"", "1", false, 0},    {"", "5", true, 0},          {"555", "0", true, 3},
        {"555", "1", true, 3},  {"555", "0", false, 0},                               // typed in front of what is there
        {"555", "a", false, 3}, {"555", " ", false, 3}, {"555", "\u0665", false, 3},  // an Arabic-Indic five is not an ASCII digit
        {"", "0123", true, 0},  {"555", "", true, 2},
    };
    for (const auto& k : keystrokes) {
        // The length is 0 in each row, so nothing is selected and the replacement is purely
        // inserted.
        EXPECT_EQ(Validator::validatePhoneNumber(k.fieldText, {k.location, 0}, k.replacement), k.accepted)
            << "\"" << k.fieldText << "\" + \"" << k.replacement << "\" at " << k.location;
    }
}

TEST(Validator, WholeTextChecks) {
    // Empty text passes as numeric but fails the white-space and name checks below, so a caller
    // that needs at least one digit must test for emptiness itself.
    EXPECT_TRUE(Validator::isNumericCharacters(""));
    EXPECT_TRUE(Validator::isNumericCharacters("12345"));
    EXPECT_FALSE(Validator::isNumericCharacters("12a45"));
    EXPECT_FALSE(Validator::isNumericCharacters("12 45"));
    // The whole text has to be digits, including its end. A pattern whose end anchor also matches
    // before a final line break would let this one through.
    EXPECT_FALSE(Validator::isNumericCharacters("12345\n"));

    // True means that the text holds something besides white space, so blank text and empty text
    // both give false.
    EXPECT_FALSE(Validator::validateWhiteSpaceCharacters(""));
    EXPECT_FALSE(Validator::validateWhiteSpaceCharacters(" \n\t "));
    EXPECT_TRUE(Validator::validateWhiteSpaceCharacters(" abcd "));

    EXPECT_TRUE(Validator::isCharacterValidForName("Anne-Marie O'Neil"));
    EXPECT_FALSE(Validator::isCharacterValidForName(""));
    EXPECT_FALSE(Validator::isCharacterValidForName("Ren\u00e9e"));

    // The argument is expected to be a single character: "ab" is refused although it starts with a
    // letter.
    EXPECT_TRUE(Validator::isFirstCharacterValidForName("a"));
    EXPECT_FALSE(Validator::isFirstCharacterValidForName("ab"));
    EXPECT_FALSE(Validator::isFirstCharacterValidForName("1"));

    EXPECT_TRUE(Validator::isStringContainsNumber("abc7def"));
    EXPECT_FALSE(Validator::isStringContainsNumber("abcdef"));

    // Letters, digits, underscore and hyphen are accepted, a dot is not. Length counts too: five
    // characters are too few and ten are enough, and 64 is the longest accepted, as the last two
    // lines show.
    EXPECT_TRUE(Validator::checkUserNameIsAlphaNumeric("jane_doe-7"));
    EXPECT_FALSE(Validator::checkUserNameIsAlphaNumeric("jdoe7"));
    EXPECT_FALSE(Validator::checkUserNameIsAlphaNumeric("jane.doe"));
    EXPECT_TRUE(Validator::checkUserNameIsAlphaNumeric(std::string(64, 'a')));
    EXPECT_FALSE(Validator::checkUserNameIsAlphaNumeric(std::string(65, 'a')));
}

TEST(Validator, ClassifiesEmailAddresses) {
    // 32,768 characters, so two halves joined by "@" make 65,537.
    const std::string half(32 * 1024, 'a');
    // The domain separates the outcomes: a known provider in any letter case is valid, a
    // well-formed address elsewhere is invalidDomain, and one whose domain is "gmail.co" or has no
    // dot after "jo@" is notValid. Dots that are doubled, leading or directly before the "@" give
    // invalidFormat.
    const std::vector<std::pair<std::string, Status>> cases{
        {"jane.doe@gmail.com", Status::validEmail},
        {"Jane.Doe@Outlook.COM", Status::validEmail},
        {"jane..doe@gmail.com", Status::invalidFormat},
        {".jane@gmail.com", Status::invalidFormat},
        {"jane.@example.com", Status::invalidFormat},  // the format fault wins over the provider
        {"j@x", Status::invalidFormat},
        {"jane.doe@example.com", Status::invalidDomain},
        {"jane.doe@gmail.co", Status::notValid},
        {"jane.doe", Status::notValid},
        {"", Status::notValid},
        {"ja&ne@gmail.com", Status::validEmail},
        {half + "@" + half, Status::invalidFormat},
        {"jo@" + half, Status::notValid},
        {"jo@" + half + ".com", Status::invalidDomain},
    };
    for (const auto& [address, status] : cases) {
        EXPECT_EQ(Validator::checkEmailIsValid(address), status) << address.substr(0, 40);
    }
}
