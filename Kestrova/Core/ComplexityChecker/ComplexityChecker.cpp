#include "Kestrova/Core/ComplexityChecker/ComplexityChecker.h"

#include <algorithm>

#include "Platform/Core/Console.h"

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
        if (rule->mayMatch && !rule->mayMatch(text)) {
            // No match is possible: a required pattern fails, a prohibited one holds.
            fails = !rule->negate;
        } else if (!rule->negate) {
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
    const auto outcome = rule.regex->search(text);
    return outcome.match.has_value() || outcome.gaveUp;
}

void ComplexityChecker::deleteRules(const std::string& tag) {
    std::erase_if(rules_, [&tag](const auto& rule) { return rule->tag == tag; });
}
