#include "Kestrova/Shared/ComplexityChecker/ComplexityChecker.h"

#include <algorithm>
#include <chrono>

#include "Platform/Core/Console.h"

namespace {

// The engine gives up on a search after matchTimeLimitSteps quanta of 10,000 backtracking moves each and then
// reports "no match". Ten million moves take far longer than this, so a search that answers sooner ran to its
// end and its "no match" can be trusted.
constexpr auto searchTooQuickToHaveGivenUp = std::chrono::milliseconds(1);

// Searches for a negated rule's pattern together with an alternative that only the end of the text matches,
// placed last so the rule's own group numbers (and back-references) stay as they were. A search that runs to
// its end finds either the pattern or, failing that, the end; one that gives up finds nothing, which then
// counts as breaking the rule. Slower than the plain search, so only used when that one may have given up.
std::optional<platform::Regex> makeNoMatchProof(const platform::Regex& regex) {
    auto compiled = platform::Regex::create("(?:" + regex.pattern() + ")|(\\z)", regex.options());
    if (auto* proof = std::get_if<platform::Regex>(&compiled)) return *proof;
    return std::nullopt;
}

}  // namespace

std::variant<std::shared_ptr<ComplexityChecker>, platform::Error> ComplexityChecker::create(Rules rules) {
    return makeWithRules<ComplexityChecker>(std::move(rules));
}

std::optional<platform::Error> ComplexityChecker::addRules(const Rules& rules) {
    rules_.insert(rules_.end(), rules.begin(), rules.end());
    for (const auto& rule : rules) {
        platform::Regex::Options options;
        options.caseInsensitive = rule->caseInsensitive;
        auto compiled = platform::Regex::create(rule->regexAsString, options);
        if (auto* error = std::get_if<platform::Error>(&compiled)) {
            platform::consoleLine("Failed to parse the following regurlar expression: " + rule->regexAsString);
            platform::consoleLine("error = " + error->localizedDescription);
            return *error;
        }
        rule->regex = std::get<platform::Regex>(std::move(compiled));
    }
    return std::nullopt;
}

bool ComplexityChecker::valid(const std::string& text) {
    failedRules_.clear();
    for (const auto& rule : rules_) {
        if (!rule->regex) continue;
        bool fails = false;
        if (!rule->negate) {
            // A search that runs out of time finds nothing, so the rule fails: the safe verdict.
            fails = !rule->regex->firstMatch(text).has_value();
        } else {
            fails = negatedRuleFails(*rule, text);
        }
        if (fails) failedRules_.push_back(rule);
    }
    return failedRules_.empty();
}

// A text breaks a negated rule when the pattern is found, and also when the engine gave up before it could
// tell: a text that defeats the engine must not pass a prohibition.
bool ComplexityChecker::negatedRuleFails(const ComplexityCheckerRule& rule, const std::string& text) {
    const auto started = std::chrono::steady_clock::now();
    if (rule.regex->firstMatch(text)) return true;
    if (std::chrono::steady_clock::now() - started < searchTooQuickToHaveGivenUp) return false;

    // A pattern that cannot be combined (an unterminated quote, say) leaves the doubt, and the doubt fails.
    const auto proof = makeNoMatchProof(*rule.regex);
    if (!proof) return true;
    const auto match = proof->firstMatch(text);
    return !match || !match->ranges.back().found();
}

void ComplexityChecker::deleteRules(const std::string& tag) {
    std::erase_if(rules_, [&tag](const auto& rule) { return rule->tag == tag; });
}
