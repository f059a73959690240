#include <gtest/gtest.h>

#include <thread>

#include "Platform/Text/Regex.h"

using platform::Error;
using platform::Regex;
using platform::text::NotFound;
using platform::text::Range;

namespace {

Regex compile(std::string_view pattern, Regex::Options options = {}) {
    auto result = Regex::create(pattern, options);
    if (auto* error = std::get_if<Error>(&result)) {
        ADD_FAILURE() << error->localizedDescription;
        return std::get<Regex>(Regex::create("(?!)"));
    }
    return std::get<Regex>(std::move(result));
}

}  // namespace

TEST(Regex, InvalidPatternIsAnErrorValue) {
    for (const char* pattern : {"(", "[a-", "a{2,1}", "*a", "\\", "(?<name", "\\p{NoSuchProperty}"}) {
        auto result = Regex::create(pattern);
        ASSERT_TRUE(std::holds_alternative<Error>(result)) << pattern;
        const auto& error = std::get<Error>(result);
        EXPECT_EQ(error.domain, platform::RegexErrorDomain);
        EXPECT_EQ(error.code, platform::RegexErrorCode);
        EXPECT_NE(error.localizedDescription.find(pattern), std::string::npos) << error.localizedDescription;
    }
}

TEST(Regex, OptionsChangeCaseLineAndDotMatching) {
    const struct {
        const char* pattern;
        Regex::Options options;
        const char* text;
        std::size_t matches;
    } cases[] = {
        {"abc", {}, "abc aBc ABC", 1}, {"abc", {.caseInsensitive = true}, "abc aBc ABC", 3},
        {"^b", {}, "a\nb", 0},         {"^b", {.anchorsMatchLines = true}, "a\nb", 1},
        {"a$", {}, "a\nb", 0},         {"a$", {.anchorsMatchLines = true}, "a\nb", 1},
        {"a.b", {}, "a\nb", 0},        {"a.b", {.dotMatchesLineSeparators = true}, "a\nb", 1},
    };
    for (const auto& c : cases) {
        const auto regex = compile(c.pattern, c.options);
        EXPECT_EQ(regex.numberOfMatches(c.text), c.matches) << c.pattern << " in " << c.text;
        EXPECT_EQ(regex.options(), c.options);
    }
}

TEST(Regex, FirstMatchGivesUTF16RangesOfTheMatchAndItsGroups) {
    const auto regex = compile("(b+)(x)?(c)");
    const std::string sample = "\U0001F600abbc bc";  // the emoji takes two UTF-16 units
    const auto match = regex.firstMatch(sample);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->range(), (Range{3, 3}));
    EXPECT_EQ(match->ranges, (std::vector<Range>{{3, 3}, {3, 2}, {NotFound, 0}, {5, 1}}));
    EXPECT_EQ(platform::text::substring(sample, match->ranges[1]), "bb");
    EXPECT_FALSE(regex.firstMatch("abd"));
}

TEST(Regex, CountsMatchesOverTheWholeText) {
    const struct {
        const char* pattern;
        std::string text;
        std::size_t matches;
    } cases[] = {
        {"a", "banana", 3},
        {"ana", "banana", 1},                        // matches do not overlap
        {"x*", "ab", 3},                             // an empty match counts at each position
        {"z", "\U0001F600\U0001F600z", 1},           // text beyond the BMP is searched to its end
        {".", "\U0001F600\U0001F600", 2},            // "." takes a whole code point
        {"(?=.*[0-9])(?=.*[a-z]).{1,}", "abc1", 1},  // look-aheads
        {"(a)\\1", "aab aa", 2},                     // back-references
        {"[\\-\\.]{2}", "a.-b", 1},                  // escapes inside a class
        {"(abc|bcd|123)", "xabcd123", 2},
        {"\\d", "1\u0663", 2},  // the digit class is Unicode's
        {"abc", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(compile(c.pattern).numberOfMatches(c.text), c.matches) << c.pattern;
}

TEST(Regex, MatchesWholeNeedsTheEntireText) {
    const struct {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"^[0-9]+$", "123", true},
        {"[0-9]+", "123a", false},
        {"[0-9]+", "a123", false},
        {".*[0-9]+.*", "ab1c", true},
        {".*", "a\nb", false},  // "." does not match line breaks
        {"^[a-zA-Z]$", "a", true},
        {"^[a-zA-Z]$", "ab", false},
        {"^[A-Za-z0-9_-]{6,64}$", "abc_12", true},
        {"^[A-Za-z0-9_-]{6,64}$", "abc_1", false},
        {"^[a-zA-Z\\s'-]+$", "Mary-Jane O'Neil", true},
        {"^[a-zA-Z\\s'-]+$", "Ren\u00e9e", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compile(c.pattern).matchesWhole(c.text), c.matches) << c.pattern << " on " << c.text;
        EXPECT_EQ(Regex::textMatchesPattern(c.text, c.pattern), c.matches) << c.pattern << " on " << c.text;
    }
    EXPECT_FALSE(Regex::textMatchesPattern("(", "("));
}

TEST(Regex, EscapedPatternMatchesTheLiteralOnly) {
    EXPECT_EQ(Regex::escapedPattern("john.doe"), "john\\.doe");
    for (const std::string literal :
         {"john.doe", "a+b(c)", "[x]{2}", "^$|?*", "c:\\path\\", "50% off/-", "\u00e9mile", "", "\\Q\\E"}) {
        const auto escaped = Regex::escapedPattern(literal);
        const auto regex = compile(escaped, {.caseInsensitive = true});
        EXPECT_TRUE(regex.matchesWhole(literal)) << escaped;
        EXPECT_EQ(regex.numberOfMatches("--" + literal + "--"), literal.empty() ? 5u : 1u) << escaped;
    }
    EXPECT_FALSE(compile(Regex::escapedPattern("a.b")).matchesWhole("axb"));
    // Inside a user-data alternation, as the password rules build it.
    const auto names = compile("(" + Regex::escapedPattern("J.") + "|" + Regex::escapedPattern("o'n+") + ")",
                               {.caseInsensitive = true});
    EXPECT_EQ(names.numberOfMatches("xj.yO'N+z"), 2u);
    EXPECT_EQ(names.numberOfMatches("jxo'nn"), 0u);
}

TEST(Regex, RunawayBacktrackingEndsAsNoMatch) {
    // Exponential backtracking: without the time limit this would run for ages.
    const auto regex = compile("(a+)+$");
    const std::string adversarial = std::string(5000, 'a') + "b";
    EXPECT_FALSE(regex.firstMatch(adversarial));
    const auto outcome = regex.search(adversarial);
    EXPECT_FALSE(outcome.match);
    EXPECT_TRUE(outcome.gaveUp) << "a caller must be able to tell giving up from finding nothing";
    EXPECT_FALSE(regex.search("aab").gaveUp);
    EXPECT_EQ(regex.numberOfMatches(adversarial), 0u);
    EXPECT_FALSE(compile("(a|aa)+c").matchesWhole(std::string(5000, 'a')));
    // The same expression still answers ordinary input afterwards.
    EXPECT_TRUE(regex.matchesWhole("aaa"));
}

TEST(Regex, LongInputDoesNotExhaustTheStack) {
    const std::string million(1'000'000, 'a');
    // Each repetition of a group keeps a backtracking frame: that memory is
    // bounded, so a text too long for it gives no match instead of a crash.
    EXPECT_FALSE(compile("(a|b)*c").matchesWhole(million + "c"));
    EXPECT_TRUE(compile("(a|b)*c").search(million + "c").gaveUp);
    EXPECT_TRUE(compile("[a-z]+c").matchesWhole(million + "c"));
    EXPECT_EQ(compile("a{3}").numberOfMatches(million), 333'333u);
}

TEST(Regex, OneExpressionServesSeveralThreadsAtOnce) {
    const auto regex = compile("[0-9]{3}");
    const std::string sample = "123 456 789 0";
    std::vector<std::size_t> counts(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 200; ++round) counts[i] += regex.numberOfMatches(sample);
        });
    }
    for (auto& thread : threads) thread.join();
    for (auto count : counts) EXPECT_EQ(count, 600u);
}

// An expression keeps the matchers of earlier calls to use again: each call
// must answer as one with a new matcher would, whatever the calls before it
// found, whether they gave up, and on whichever text.
TEST(Regex, EachCallAnswersAsIfItWereTheFirst) {
    const auto regex = compile("([a-z]+)(\\d+)?");
    const auto first = regex.firstMatch("  abc123");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ranges[2], (Range{5, 3}));
    // The group that matched before takes no part now.
    const auto second = regex.firstMatch("xy");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->range(), (Range{0, 2}));
    EXPECT_EQ(second->ranges[2].location, NotFound);
    EXPECT_FALSE(regex.firstMatch("123"));
    EXPECT_EQ(regex.numberOfMatches("a1 b2 c3"), 3u);
    EXPECT_TRUE(regex.matchesWhole("word42"));

    const auto runaway = compile("(a+)+$");
    const std::string adversarial = std::string(5000, 'a') + "b";
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(runaway.search(adversarial).gaveUp) << "round " << round;
        // Every call has the whole time limit to itself.
        EXPECT_TRUE(runaway.matchesWhole(std::string(200, 'a'))) << "round " << round;
        EXPECT_FALSE(runaway.search("aab").gaveUp) << "round " << round;
    }
}
