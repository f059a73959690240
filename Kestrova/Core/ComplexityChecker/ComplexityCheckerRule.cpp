/*
 * Both factories feed one constructor, whose private Key keeps other code from calling it although
 * make_shared needs it public. A rule leaves here with its pattern still text: a checker's
 * `addRules` compiles it.
 */
#include "Kestrova/Core/ComplexityChecker/ComplexityCheckerRule.h"

#include <utility>

ComplexityCheckerRule::ComplexityCheckerRule(Key, std::string ruleDescription, std::string regexAsString, bool negate,
                                             bool caseInsensitive, std::optional<std::string> tag, int ruleId)
    : ruleDescription(std::move(ruleDescription)),
      regexAsString(std::move(regexAsString)),
      negate(negate),
      caseInsensitive(caseInsensitive),
      tag(std::move(tag)),
      ruleId(ruleId) {}

// Leaves the rule case-sensitive and without a tag. An absent tag equals no string, not even an
// empty one, so `deleteRules` cannot remove it.
std::shared_ptr<ComplexityCheckerRule> ComplexityCheckerRule::create(int ruleId, std::string ruleDescription,
                                                                     std::string regexAsString, bool negate) {
    return std::make_shared<ComplexityCheckerRule>(Key{}, std::move(ruleDescription), std::move(regexAsString), negate,
                                                   false, std::nullopt, ruleId);
}

std::shared_ptr<ComplexityCheckerRule> ComplexityCheckerRule::create(int ruleId, std::string ruleDescription,
                                                                     std::string regexAsString, bool negate,
                                                                     bool caseInsensitive, std::string tag) {
    // An empty tag is still stored as present, so `deleteRules` with an empty string would match
    // this rule.
    return std::make_shared<ComplexityCheckerRule>(Key{}, std::move(ruleDescription), std::move(regexAsString), negate,
                                                   caseInsensitive, std::move(tag), ruleId);
}
