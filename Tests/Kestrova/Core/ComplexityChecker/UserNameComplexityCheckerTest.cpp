/*
 * Runs user names through a checker and compares the ids of the broken rules, in the order
 * reported, with a list per name; a second test pins the message texts and the mapping from
 * numbers to ids. Both tests call valid before they read failedRules, which describes the latest
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/UserNameComplexityChecker.h"

namespace {

using UserNameRuleIds = UserNameComplexityChecker::RuleIds;

struct UserNameCase {
    std::string userName;
    std::vector<UserNameRuleIds> failed;
};

}  // namespace

// The length runs from 6 to 15: jdoe77 has 6 characters and jdoe7777777777x has 15, while one
// fewer or one more fails. The empty name breaks the length and first-letter rules but not the
// character rule, as it has no character to object to.
TEST(UserNameComplexityChecker, FailsTheRulesEachNameBreaksInTableOrder) {
    auto checker = std::get<std::shared_ptr<UserNameComplexityChecker>>(UserNameComplexityChecker::create());
    const std::vector<UserNameCase> cases{
        {"jdoe7", {UserNameRuleIds::lengthCheck}},
        {"jdoe77", {}},
        {"jdoe7777777777x", {}},
        {"jdoe7777777777xy", {UserNameRuleIds::lengthCheck}},
        {"7jdoe7", {UserNameRuleIds::mustBeginWithLetter}},
        {"", {UserNameRuleIds::lengthCheck, UserNameRuleIds::mustBeginWithLetter}},
        {"jdoe++", {}},
        {"jdoe--", {}},
        {"jdoe..", {}},
        {"jdoe__", {}},
        {"jdoe**", {UserNameRuleIds::validCharsCheck}},
        {"jdoe?x", {UserNameRuleIds::validCharsCheck}},
        {"jdoe!x", {UserNameRuleIds::validCharsCheck}},
        {"jdoe,x", {UserNameRuleIds::validCharsCheck}},
        {"jdoe x", {UserNameRuleIds::validCharsCheck}},
        {"jd\u00f6ex7", {UserNameRuleIds::validCharsCheck}},
        // A line break at the very end is a character like any other, not the end of the name.
        {"jdoe77\n", {UserNameRuleIds::validCharsCheck}},
        {"\u00e9doe77", {UserNameRuleIds::mustBeginWithLetter, UserNameRuleIds::validCharsCheck}},
        {std::string(64 * 1024, 'a') + "!", {UserNameRuleIds::lengthCheck, UserNameRuleIds::validCharsCheck}},
    };
    for (const auto& c : cases) {
        checker->valid(c.userName);
        std::vector<UserNameRuleIds> failed;
        for (const auto& rule : checker->failedRules()) failed.push_back(static_cast<UserNameRuleIds>(rule->ruleId));
        // The message is cut to 40 bytes because the last name is 65,537 bytes long.
        EXPECT_EQ(failed, c.failed) << c.userName.substr(0, 40);
    }
}

TEST(UserNameComplexityChecker, DescriptionsAreLocalizedAndIdsRoundTrip) {
    auto checker = std::get<std::shared_ptr<UserNameComplexityChecker>>(UserNameComplexityChecker::create());
    checker->valid("1");
    // The name 1 is too short and starts with a digit, but a digit is an allowed character, so two
    // rules fail. The assertion stops the test before the indexing below if the list has another
    // size.
    ASSERT_EQ(checker->failedRules().size(), 2u);
    EXPECT_EQ(checker->failedRules()[0]->ruleDescription, "User name length must be between 6 and 15 characters");
    EXPECT_EQ(checker->failedRules()[1]->ruleDescription, "User name must begin with a letter");
    EXPECT_EQ(UserNameComplexityChecker::ruleIdsFromRawValue(1002), UserNameRuleIds::validCharsCheck);
    EXPECT_FALSE(UserNameComplexityChecker::ruleIdsFromRawValue(1001).has_value());
}
