#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/ComplexityChecker.h"
#include "Platform/Core/Testing/ConsoleCapture.h"

namespace {

using Rules = ComplexityChecker::Rules;

std::shared_ptr<ComplexityChecker> makeRulesChecker(Rules rules) {
    auto created = ComplexityChecker::create(std::move(rules));
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<ComplexityChecker>>(created));
    return std::get<std::shared_ptr<ComplexityChecker>>(created);
}

std::vector<int> failedRuleIds(const ComplexityChecker& checker) {
    std::vector<int> ids;
    for (const auto& rule : checker.failedRules()) ids.push_back(rule->ruleId);
    return ids;
}

// Nested quantifiers that backtrack exponentially on a run of "a" that does not end as they need.
const std::string catastrophic = "(a+)+b";
const std::string defeatingText = std::string(40, 'a') + "c";

}  // namespace

TEST(ComplexityChecker, ReportsFailuresInRuleOrderAndOnlyForTheLastText) {
    auto checker = makeRulesChecker({
        ComplexityCheckerRule::create(1, "letter first", "^[A-Za-z]"),
        ComplexityCheckerRule::create(2, "no digits", "[0-9]", true),
        ComplexityCheckerRule::create(3, "only lower case", "^[a-z]*$"),
    });
    EXPECT_TRUE(checker->failedRules().empty());

    EXPECT_FALSE(checker->valid("9a1b2c3"));
    EXPECT_EQ(failedRuleIds(*checker), (std::vector<int>{1, 2, 3}));  // the negated rule is listed once

    EXPECT_FALSE(checker->valid(""));
    EXPECT_EQ(failedRuleIds(*checker), (std::vector<int>{1}));  // "^[a-z]*$" matches the empty text

    EXPECT_TRUE(checker->valid("abc"));
    EXPECT_TRUE(checker->failedRules().empty());
}

TEST(ComplexityChecker, FailedRulesAreTheSameObjectsAsTheRules) {
    auto rule = ComplexityCheckerRule::create(7, "x", "x");
    auto checker = makeRulesChecker({rule});
    EXPECT_TRUE(rule->regex.has_value());
    checker->valid("y");
    ASSERT_EQ(checker->failedRules().size(), 1u);
    EXPECT_EQ(checker->failedRules().front(), rule);
}

TEST(ComplexityChecker, CaseSwitchDecidesWhetherLetterCaseMatters) {
    auto insensitive = makeRulesChecker({ComplexityCheckerRule::create(1, "abc", "abc", false, true, "t")});
    auto sensitive = makeRulesChecker({ComplexityCheckerRule::create(1, "abc", "abc")});
    for (const std::string text : {"ABC", "xaBcx", "abc"}) {
        EXPECT_TRUE(insensitive->valid(text)) << text;
        EXPECT_EQ(sensitive->valid(text), text == "abc") << text;
    }
}

TEST(ComplexityChecker, SearchesTheWholeTextBeyondTheBasicPlane) {
    // Each emoji is two UTF-16 units; a search bounded by the character count would stop halfway.
    const std::string text = "\U0001F600\U0001F600\U0001F600\U0001F600ab";
    auto mustEnd = makeRulesChecker({ComplexityCheckerRule::create(1, "ends in b", "b$")});
    auto mustNotContain = makeRulesChecker({ComplexityCheckerRule::create(2, "no a", "a", true)});
    EXPECT_TRUE(mustEnd->valid(text));
    EXPECT_FALSE(mustNotContain->valid(text));
}

TEST(ComplexityChecker, CreationWithABadPatternLogsAndReturnsTheError) {
    platform::testing::ConsoleCapture console;
    auto created = ComplexityChecker::create({
        ComplexityCheckerRule::create(1, "good", "a"),
        ComplexityCheckerRule::create(2, "bad", "(unclosed"),
    });
    ASSERT_TRUE(std::holds_alternative<platform::Error>(created));
    EXPECT_EQ(std::get<platform::Error>(created).domain, platform::RegexErrorDomain);
    ASSERT_EQ(console.lines().size(), 2u);
    EXPECT_EQ(console.lines()[0], "Failed to parse the following regurlar expression: (unclosed");
    EXPECT_EQ(console.lines()[1].rfind("error = ", 0), 0u);
}

TEST(ComplexityChecker, AddingABadPatternToALiveCheckerLeavesItAndLaterRulesUncompiled) {
    platform::testing::ConsoleCapture console;
    auto checker = makeRulesChecker({ComplexityCheckerRule::create(1, "has x", "x")});
    auto bad = ComplexityCheckerRule::create(2, "bad", "[z");
    auto later = ComplexityCheckerRule::create(3, "has y", "y");
    auto error = checker->addRules({bad, later});

    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(bad->regex.has_value());
    EXPECT_FALSE(later->regex.has_value());
    // The earlier rule still judges; the uncompiled ones never fail, though "y" is missing.
    EXPECT_FALSE(checker->valid("abc"));
    EXPECT_EQ(failedRuleIds(*checker), (std::vector<int>{1}));
    EXPECT_TRUE(checker->valid("x"));
}

TEST(ComplexityChecker, DeletesOnlyRulesCarryingTheTag) {
    auto checker = makeRulesChecker({
        ComplexityCheckerRule::create(1, "untagged", "a"),
        ComplexityCheckerRule::create(2, "tagged", "b", false, false, "group"),
        ComplexityCheckerRule::create(3, "other tag", "c", false, false, "other"),
    });
    checker->deleteRules("nobody");
    checker->valid("");
    EXPECT_EQ(failedRuleIds(*checker), (std::vector<int>{1, 2, 3}));
    checker->deleteRules("group");
    checker->valid("");
    EXPECT_EQ(failedRuleIds(*checker), (std::vector<int>{1, 3}));
}

TEST(ComplexityChecker, ATextThatDefeatsTheEngineFailsRulesOfBothPolarities) {
    // The text holds no match, so an engine that gave up and reported "no match" would let the negated rule
    // pass; and the must-match rule's real match at the end lies beyond where the engine gives up.
    auto mustNotMatch = makeRulesChecker({ComplexityCheckerRule::create(1, "never", catastrophic, true)});
    EXPECT_FALSE(mustNotMatch->valid(defeatingText));
    EXPECT_TRUE(mustNotMatch->valid("aac"));  // short texts are judged as usual

    auto mustMatch = makeRulesChecker({ComplexityCheckerRule::create(2, "somewhere", catastrophic)});
    EXPECT_FALSE(mustMatch->valid(defeatingText + "ab"));
    EXPECT_TRUE(mustMatch->valid("aac ab"));
}
