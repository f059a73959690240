#pragma once
// The rule engine: an ordered list of numbered pattern rules evaluated against one text, reporting which rules
// the text breaks. The base of the password, user-name and e-mail rule sets, whose creators build the rules;
// it knows nothing of passwords or names. Not thread-safe: a checker belongs to the screen that made it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/ComplexityCheckerRule.h"
#include "Kestrova/Core/Export.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"

class KESTROVA_APP_CORE_API ComplexityChecker : public platform::Object {
protected:
    // Only the engine and its rule sets can make a Key, so the public constructors below serve make_shared alone.
    struct Key {
        explicit Key() = default;
    };

public:
    using Rules = std::vector<std::shared_ptr<ComplexityCheckerRule>>;

    // A checker with the rules compiled, or the error of the first pattern that does not compile.
    static std::variant<std::shared_ptr<ComplexityChecker>, platform::Error> create(Rules rules);

    // Evaluates every rule against the text; true when none failed. The failures replace `failedRules`. Where
    // the engine gives up on a long or hostile text, a must-match rule counts as unmatched and a negated rule
    // as matched: either way the rule fails.
    bool valid(const std::string& text);

    // Every rule, in evaluation order.
    const Rules& rules() const { return rules_; }
    // The rules that failed the last evaluation, in evaluation order; empty before the first.
    const Rules& failedRules() const { return failedRules_; }
    void setFailedRules(Rules rules) { failedRules_ = std::move(rules); }

    // Appends the rules, then compiles them in order. On the first pattern that does not compile it logs the
    // pattern and the error and returns the error; that rule and the ones after it stay in the list
    // uncompiled, and an uncompiled rule never fails.
    std::optional<platform::Error> addRules(const Rules& rules);

    // Removes every rule carrying the tag; untagged rules always stay.
    void deleteRules(const std::string& tag);

    explicit ComplexityChecker(Key) {}

protected:
    // A rule set's creator: the checker of type `Checker` holding the rules, or the compile error.
    template <typename Checker>
    static std::variant<std::shared_ptr<Checker>, platform::Error> makeWithRules(Rules rules) {
        auto checker = std::make_shared<Checker>(Key{});
        if (auto error = checker->addRules(rules)) return *error;
        return checker;
    }

private:
    static bool negatedRuleFails(const ComplexityCheckerRule& rule, const std::string& text);

    Rules rules_;
    Rules failedRules_;
};
