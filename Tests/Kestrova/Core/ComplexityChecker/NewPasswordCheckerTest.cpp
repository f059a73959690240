/*
 * Checks the message rows and verdicts a password form shows while the user types. Most tests feed
 * successive field contents to one checker and compare each row's text and state along with the
 * overall verdict. The checker remembers which prohibitions have been broken, so the order of the
 * inputs is part of the test. Confirmation is tested alone first and then together with the
 * password.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/NewPasswordChecker.h"

namespace {

using MessageType = CustomMessage::MessageType;
using Row = std::pair<std::string, MessageType>;

const std::string length = "Use between 8\u201332 characters";
const std::string letter = "Start with a letter";
const std::string classes = "Use 3 of 4: uppercase letter, lowercase letter, number, or symbol";
const std::string sequences = "Do not use more than 2 consecutive characters (e.g., 123, abc)";
const std::string triples = "Do not use more than 2 identical characters in a row (e.g., 111, aaa)";
const std::string personal = "Do not use your name, username or the first part of your email address";
const std::string match = "Passwords must match";

constexpr auto requirement = MessageType::requirement;
constexpr auto success = MessageType::success;
constexpr auto failure = MessageType::failure;

// Reduces messages to pairs of text and state, so that one vector comparison covers the wording,
// the state and the order of the rows.
std::vector<Row> rows(const std::vector<CustomMessage>& messages) {
    std::vector<Row> result;
    for (const auto& message : messages) result.emplace_back(message.message(), message.errorStatus());
    return result;
}

// std::get throws if creation returned an error, which fails the test at once. Without a
// registration the checker has no personal data to compare with.
std::shared_ptr<NewPasswordChecker> makeChecker(
    const std::optional<PasswordComplexityChecker::SignUpData>& registration = std::nullopt) {
    return std::get<std::shared_ptr<NewPasswordChecker>>(NewPasswordChecker::create(registration));
}

// Holds the whole content of the field after a change, not a single typed key.
struct Keystroke {
    std::string password;
    std::vector<Row> rows;
    bool isValid;
};

// Uses the same checker for the whole list, so a row's expected state can depend on the entries
// before it.
void type(NewPasswordChecker& checker, const std::vector<Keystroke>& keystrokes) {
    for (const auto& keystroke : keystrokes) {
        const auto result = checker.check(keystroke.password);
        EXPECT_EQ(rows(result.messages), keystroke.rows) << "\"" << keystroke.password << "\"";
        EXPECT_EQ(result.isValid, keystroke.isValid) << "\"" << keystroke.password << "\"";
    }
}

}  // namespace

// A short password leaves the length row neutral, and the character class row waits for enough
// text too. "kq7mp2xw" has eight characters but just two of the four classes, so that row now
// fails. The last entry is four times eight characters plus one, 33, and being too long is a
// failure at once.
TEST(NewPasswordChecker, BasicRowsStayNeutralUntilThereIsEnoughToJudge) {
    auto checker = makeChecker();
    type(*checker,
         {
             {"", {{length, requirement}, {letter, requirement}, {classes, requirement}}, false},
             {"K", {{length, requirement}, {letter, success}, {classes, requirement}}, false},
             {"7", {{length, requirement}, {letter, failure}, {classes, requirement}}, false},
             // Seven characters that break nothing but the length: the length row is neutral, the verdict is not.
             {"Kq7#mP2", {{length, requirement}, {letter, success}, {classes, requirement}}, false},
             {"Kq7#mP2$", {{length, success}, {letter, success}, {classes, success}}, true},
             {"kq7mp2xw", {{length, success}, {letter, success}, {classes, failure}}, false},
             {"Kq7#mP2$Kq7#mP2$Kq7#mP2$Kq7#mP2$K", {{length, failure}, {letter, success}, {classes, success}}, false},
         });
}

// The sequence row is absent until "abc" breaks it, then stays and turns to success once the text
// is corrected. The row for repeated characters joins the same way at "PPP". Clearing the field
// removes both, and typing "Kqab" again does not bring them back.
TEST(NewPasswordChecker, ProhibitionRowsLatchOnceBrokenUntilTheFieldIsCleared) {
    auto checker = makeChecker();
    type(*checker,
         {
             {"Kqab", {{length, requirement}, {letter, success}, {classes, requirement}}, false},
             {"Kqabc", {{length, requirement}, {letter, success}, {classes, requirement}, {sequences, failure}}, false},
             {"Kqab", {{length, requirement}, {letter, success}, {classes, requirement}, {sequences, success}}, false},
             {"Kqab7#mPPP",
              {{length, success}, {letter, success}, {classes, success}, {sequences, success}, {triples, failure}},
              false},
             {"Kqab7#mPP",
              {{length, success}, {letter, success}, {classes, success}, {sequences, success}, {triples, success}},
              true},
             {"", {{length, requirement}, {letter, requirement}, {classes, requirement}}, false},
             {"Kqab", {{length, requirement}, {letter, success}, {classes, requirement}}, false},
         });
    // Despite their names, these flags being false means that the rows are not showing.
    EXPECT_FALSE(checker->hasNoSequencesOccured);
    EXPECT_FALSE(checker->hasNoDupsOccured);
}

// The name matches regardless of case: "JANE" breaks the rule for "Jane". Deleting one letter
// repairs it, but the row stays as a success until reset() clears the flag.
TEST(NewPasswordChecker, PersonalDataRowAppearsOnlyWithTheSignUpRecord) {
    auto withRecord = makeChecker(PasswordComplexityChecker::SignUpData{"Jane", "Smith", "jsmith7", "mary@gmail.com"});
    type(
        *withRecord,
        {
            {"Kq7#JANE", {{length, success}, {letter, success}, {classes, success}, {personal, failure}}, false},
            {"Kq7#JAN", {{length, requirement}, {letter, success}, {classes, requirement}, {personal, success}}, false},
        });
    EXPECT_TRUE(withRecord->hasNoUserDataOccured);
    withRecord->reset();
    EXPECT_FALSE(withRecord->hasNoUserDataOccured);

    auto without = makeChecker();
    // The same password is valid without a record, so the failure above came from the personal
    // data alone.
    type(*without, {{"Kq7#JANE", {{length, success}, {letter, success}, {classes, success}}, true}});
}

// A confirmation that is a beginning of the password, such as "Kq7", stays neutral because the
// user may still be typing. One that has diverged, "Kq8", or run past the end fails. Two empty
// fields are equal but neither matched nor valid.
TEST(NewPasswordChecker, ConfirmationMatchesOnlyWhenEqualAndNotEmpty) {
    auto checker = makeChecker();
    struct Case {
        std::string newPassword;
        std::string confirmation;
        MessageType state;
        bool isValid;
    };
    const std::vector<Case> cases{
        {"Kq7#mP2$", "", requirement, false},
        {"", "", requirement, false},
        {"Kq7#mP2$", "Kq7", requirement, false},
        {"Kq7#mP2$", "Kq8", failure, false},
        {"Kq7#mP2$", "Kq7#mP2$x", failure, false},
        {"Kq7#mP2$", "Kq7#mP2$", success, true},
        // Canonically equal texts match, as the platform compares them: "é" precomposed and decomposed.
        {"Kq7#caf\u00e9", "Kq7#cafe\u0301", success, true},
    };
    for (const auto& c : cases) {
        const auto result = checker->checkConfirmPassword(c.newPassword, c.confirmation);
        EXPECT_EQ(rows(result.messages), (std::vector<Row>{{match, c.state}})) << c.confirmation;
        EXPECT_EQ(result.isValid, c.isValid) << c.confirmation;
    }
}

TEST(NewPasswordChecker, OverallVerdictNeedsBothARulePassingPasswordAndAMatch) {
    auto checker = makeChecker(PasswordComplexityChecker::SignUpData{"Jane", "Smith", "jsmith7", "mary@gmail.com"});
    EXPECT_TRUE(checker->validateAndConfirm("Kq7#mP2$", "Kq7#mP2$").isValid);
    EXPECT_FALSE(checker->validateAndConfirm("Kq7#mP2$", "Kq7#mP2").isValid);
    EXPECT_FALSE(checker->validateAndConfirm("Kq7#Mary", "Kq7#Mary").isValid);
    EXPECT_FALSE(checker->validateAndConfirm("", "").isValid);

    // Both fields are unfinished here. Their rows come back in separate lists, and "Kq" stays
    // neutral as the beginning of "Kq7".
    const auto both = checker->validateAndConfirm("Kq7", "Kq");
    EXPECT_EQ(rows(both.passwordMessages),
              (std::vector<Row>{{length, requirement}, {letter, success}, {classes, requirement}}));
    EXPECT_EQ(rows(both.confirmMessages), (std::vector<Row>{{match, requirement}}));
}
