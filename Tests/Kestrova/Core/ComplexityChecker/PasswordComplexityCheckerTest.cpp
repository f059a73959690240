/*
 * Feeds passwords to a checker and compares the ids of the rules it reports as broken, in order,
 * with an expected list. makePasswordChecker builds the checker from an explicit sign-up record or
 * none, and failedIds runs valid before it reads failedRules, since that list belongs to the
 * latest validation. The jane record supplies the personal data for several tests. One test
 * instead puts a record into the session of KestrovaManager, which the whole process shares, and
 * clears it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/NewPasswordChecker.h"
#include "Kestrova/Core/ComplexityChecker/PasswordComplexityChecker.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Models/RegistrationWSModel.h"

namespace {

using RuleIds = PasswordComplexityChecker::RuleIds;
using SignUpData = PasswordComplexityChecker::SignUpData;

// The factory returns a variant: a wrong alternative is first recorded as a test failure, then
// std::get throws and ends the test. Passing std::nullopt means no sign-up data, which differs
// from calling create with no argument, as that form reads the session.
std::shared_ptr<PasswordComplexityChecker> makePasswordChecker(const std::optional<SignUpData>& registration) {
    auto created = PasswordComplexityChecker::create(registration);
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<PasswordComplexityChecker>>(created));
    return std::get<std::shared_ptr<PasswordComplexityChecker>>(created);
}

// Keeps the ids in the order the checker lists them, without sorting, so that a comparison also
// pins the order.
std::vector<RuleIds> failedIds(PasswordComplexityChecker& checker, const std::string& password) {
    checker.valid(password);
    std::vector<RuleIds> ids;
    for (const auto& rule : checker.failedRules()) ids.push_back(static_cast<RuleIds>(rule->ruleId));
    return ids;
}

struct Case {
    std::string password;
    std::vector<RuleIds> failed;
};

// The user name holds two signs with a meaning in regular expressions, and the address shares
// nothing with the names, so a match on mary.q can come only from the part before the at sign.
const SignUpData jane{"Jane", "Smith", "j.k+1", "mary.q@gmail.com"};

}  // namespace

// The lengths pin both ends of 8 to 32: Kq7#mP2$ has 8 characters, four copies have 32, and one
// more K makes 33. Sequences count when they ascend in one case without wrapping, so abc fails
// while cba, aBc and 890 pass. Repeats need three equal characters in a row, so 111 fails and aAa
// passes. One checker serves all the cases, so a verdict must not carry over to the next password.
TEST(PasswordComplexityChecker, FailsTheRulesEachPasswordBreaksInTableOrder) {
    auto checker = makePasswordChecker(std::nullopt);
    const std::vector<Case> cases{
        {"Kq7#mP2$", {}},
        {"Kq7#mP2", {RuleIds::lengthCheck}},
        {"Kq7#mP2$Kq7#mP2$Kq7#mP2$Kq7#mP2$", {}},
        {"Kq7#mP2$Kq7#mP2$Kq7#mP2$Kq7#mP2$K", {RuleIds::lengthCheck}},
        {"", {RuleIds::lengthCheck, RuleIds::mustBeginWithLetter, RuleIds::mustContain3of4}},
        {"7Kq#mP2$", {RuleIds::mustBeginWithLetter}},
        {"#Kq7mP2$", {RuleIds::mustBeginWithLetter}},
        // Two classes only, then each of the signs that do and do not count as symbols.
        {"kq7mp2xw", {RuleIds::mustContain3of4}},
        {"kq7mp2xw!", {}},
        {"kq7mp2xw~", {}},
        {"kq7mp2xw\\", {}},
        {"kq7mp2xw]", {}},
        {"kq7mp2xw ", {RuleIds::mustContain3of4}},
        {"kq7mp2xw&", {RuleIds::mustContain3of4}},
        {"kq7mp2xw<>", {RuleIds::mustContain3of4}},
        {"kq7mp2xw\"", {RuleIds::mustContain3of4}},
        {"KQMPXWqz", {RuleIds::mustContain3of4}},
        {"KQMPXWqz9", {}},
        // Non-ASCII letters are not letters of any class.
        {"k\u00e9\u00e9q7mp2x", {RuleIds::mustContain3of4}},
        {"Kq7#abcP", {RuleIds::noSequences}},
        {"Kq7#XYZP", {RuleIds::noSequences}},
        {"Kq#789mP", {RuleIds::noSequences}},
        {"Kq7#cbaP", {}},
        {"Kq7#aBcP", {}},
        {"Kq#890mP", {}},
        {"Kq#yzaxP", {}},
        {"Kq7#111P", {RuleIds::noDups}},
        {"Kqaaa#7P", {RuleIds::noDups}},
        {"Kq7#aAaP", {}},
        {"Kq7#111", {RuleIds::lengthCheck, RuleIds::noDups}},
        {"1abc", {RuleIds::lengthCheck, RuleIds::mustBeginWithLetter, RuleIds::mustContain3of4, RuleIds::noSequences}},
    };
    for (const auto& c : cases) EXPECT_EQ(failedIds(*checker, c.password), c.failed) << c.password;
}

// Read as a pattern, j.k+1 would match jXk1 and j.kk1, so those two passwords would be refused if
// the user name were not escaped. The gmail case shows that the domain of the address is not held
// against a password.
TEST(PasswordComplexityChecker, CatchesTheSignUpNamesLiterallyInAnyCase) {
    auto checker = makePasswordChecker(jane);
    const std::vector<Case> cases{
        {"Kq7#mP2$", {}},
        {"JANEq7#mP2", {RuleIds::noUserData}},
        {"Kq7#smith2", {RuleIds::noUserData}},
        {"Kq7#J.K+1x", {RuleIds::noUserData}},
        // The dot and the plus sign of the user name are literal, not "any character" and "one or more".
        {"Kq7#jXk1xP", {}},
        {"Kq7#j.kk1x", {}},
        {"Kq7#Mary.Q", {RuleIds::noUserData}},
        {"Kq7#gmail", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(failedIds(*checker, c.password), c.failed) << c.password;
}

// A record that lacks one field counts as no record: with the last name gone, the first name Jane
// is not looked for either, and JANEq7#mP2 passes.
TEST(PasswordComplexityChecker, HasNoUserDataRuleWithoutACompleteSignUpRecord) {
    SignUpData noLastName = jane;
    noLastName.lastName.reset();
    for (const auto& registration : {std::optional<SignUpData>{}, std::optional<SignUpData>{noLastName}}) {
        auto checker = makePasswordChecker(registration);
        EXPECT_TRUE(checker->valid("JANEq7#mP2"));
        EXPECT_TRUE(checker->failedRules().empty());
    }
}

TEST(PasswordComplexityChecker, ReadsTheSessionsSignUpRecordWhenMadeWithoutOne) {
    KestrovaManager::registrationWSModel().reset();
    auto withoutRecord = std::get<std::shared_ptr<PasswordComplexityChecker>>(PasswordComplexityChecker::create());
    EXPECT_TRUE(withoutRecord->valid("JANEq7#mP2"));

    auto record = RegistrationWSModel::create();
    record->firstName = jane.firstName;
    record->lastName = jane.lastName;
    record->userName = jane.userName;
    record->email = jane.email;
    KestrovaManager::registrationWSModel() = record;
    auto fromSession = std::get<std::shared_ptr<PasswordComplexityChecker>>(PasswordComplexityChecker::create());
    auto newPassword = std::get<std::shared_ptr<NewPasswordChecker>>(NewPasswordChecker::create());
    // The session lets go of the record before either password is checked, so both checkers must
    // have taken what they need at creation. This also keeps the record out of later tests.
    KestrovaManager::registrationWSModel().reset();
    EXPECT_EQ(failedIds(*fromSession, "JANEq7#mP2"), (std::vector<RuleIds>{RuleIds::noUserData}));
    EXPECT_FALSE(newPassword->check("JANEq7#mP2").isValid);
}

TEST(PasswordComplexityChecker, TakesTheWholeAddressWithoutAtAndSkipsEmptyValues) {
    // An empty value would otherwise be an alternative that every password contains.
    auto checker = makePasswordChecker(SignUpData{"", "Doe", "jdoe", "@gmail.com"});
    EXPECT_EQ(failedIds(*checker, "Kq7#mP2$"), std::vector<RuleIds>{});
    EXPECT_EQ(failedIds(*checker, "Kq7#jdoeP"), std::vector<RuleIds>{RuleIds::noUserData});

    // With no at sign there is nothing to cut off, so all of qzmail is forbidden.
    auto noAt = makePasswordChecker(SignUpData{"Jane", "Doe", "jdoe", "qzmail"});
    EXPECT_EQ(failedIds(*noAt, "Kq7#qzmail"), std::vector<RuleIds>{RuleIds::noUserData});
}

// Unescaped, the opening brackets would make the pattern malformed, and the .* from the address
// would match any password. The first check rules out such a catch-all; the second shows that
// d)|.* is still found as plain text.
TEST(PasswordComplexityChecker, UserDataWithPatternSignsCompilesAsLiterals) {
    auto checker = makePasswordChecker(SignUpData{"(a", "[b", "c\\", "d)|.*@x.com"});
    EXPECT_EQ(failedIds(*checker, "Kq7#mP2$"), std::vector<RuleIds>{});
    EXPECT_EQ(failedIds(*checker, "Kq7#d)|.*P2"), std::vector<RuleIds>{RuleIds::noUserData});
}

TEST(PasswordComplexityChecker, LongPastedTextsAreJudgedWithoutHanging) {
    auto checker = makePasswordChecker(jane);
    std::string pasted;
    while (pasted.size() < 64 * 1024) pasted += "Kq7#mP2$";
    EXPECT_EQ(failedIds(*checker, pasted), std::vector<RuleIds>{RuleIds::lengthCheck});
    // The name sits after 65,536 characters, so the search for user data must reach the very end
    // although the length rule has already failed.
    EXPECT_EQ(failedIds(*checker, pasted + "Jane"), (std::vector<RuleIds>{RuleIds::lengthCheck, RuleIds::noUserData}));
    EXPECT_EQ(failedIds(*checker, std::string(64 * 1024, 'a')),
              (std::vector<RuleIds>{RuleIds::lengthCheck, RuleIds::mustContain3of4, RuleIds::noDups}));
}

// The sequence and repeat rules skip their search where a pass over the bytes shows no match is possible: the
// verdict must be the pattern's own for every text, at the edges of the classes and beyond ASCII.
TEST(PasswordComplexityChecker, SkippedSearchesGiveThePatternsOwnVerdict) {
    // In byte order { follows z, @ precedes A, / precedes 0 and : follows 9, so a test for rising
    // bytes alone would take yz{ or @AB for a sequence. Some texts are not valid UTF-8, and the
    // pattern decides there too.
    auto checker = makePasswordChecker(std::nullopt);
    // clang-format off
    const std::vector<std::string> texts{
        "abc", "xyz", "yz{", "wxy1", "XYZ", "YZ[", "Z[\\", "@AB", "`ab", "012", "789", "89:", "/01", "aBc",
        "ab", "a", "", "aaa", "aab", "111", "Kq7#mP2$", "\n\n\n", "\r\r\r", "a\na\na", "  a   ",
        "\u00e9\u00e9\u00e9", "\u00e9ab\u00e9", "\u00e9abc", "a\u0301a\u0301a\u0301", "\xff\xff\xff",
        "\xc3\xa9\xc3", "\xff\xfe\xfd", "\xe2\x80\xa8\xe2\x80\xa8\xe2\x80\xa8", "qrs\u00e9", "\u00e9678"};
    // clang-format on
    for (const auto& text : texts) {
        checker->valid(text);
        for (auto id : {RuleIds::noSequences, RuleIds::noDups}) {
            const auto& rules = checker->rules();
            const auto rule = *std::find_if(rules.begin(), rules.end(),
                                            [id](const auto& r) { return r->ruleId == static_cast<int>(id); });
            const auto& failed = checker->failedRules();
            // Compares pointers, which works because failedRules holds the same rule objects as
            // rules.
            const bool failedHere = std::find(failed.begin(), failed.end(), rule) != failed.end();
            EXPECT_EQ(failedHere, rule->regex->search(text).match.has_value()) << displayName(id) << " " << text;
        }
    }
}

TEST(PasswordComplexityChecker, RuleIdsRoundTripTheirNumbers) {
    for (auto id : {RuleIds::mustBeginWithLetter, RuleIds::mustContain3of4, RuleIds::noSequences, RuleIds::noDups,
                    RuleIds::lengthCheck, RuleIds::noUserData}) {
        EXPECT_EQ(PasswordComplexityChecker::ruleIdsFromRawValue(static_cast<int>(id)), id);
    }
    // Numbers that belong to no rule must give an empty result, not an id that names nothing.
    for (int unused : {999, 1004, 1005, 1006, 1007, 1010}) {
        EXPECT_FALSE(PasswordComplexityChecker::ruleIdsFromRawValue(unused).has_value()) << unused;
    }
    EXPECT_EQ(displayName(RuleIds::noDups), ".noDups");
    EXPECT_EQ(displayName(RuleIds::lengthCheck), ".lengthCheck");
}

TEST(PasswordComplexityChecker, DescriptionsComeFromTheStringTable) {
    auto checker = makePasswordChecker(jane);
    checker->valid("");
    ASSERT_FALSE(checker->failedRules().empty());
    EXPECT_EQ(checker->failedRules().front()->ruleDescription, "Use between 8\u201332 characters");
    // JaneJane has 8 letters, so the length passes, but it breaks both the three-of-four rule and
    // the user data rule. The latter comes last in the table, hence back.
    checker->valid("JaneJane");
    EXPECT_EQ(checker->failedRules().back()->ruleDescription,
              "Do not use your name, username or the first part of your email address");
}
