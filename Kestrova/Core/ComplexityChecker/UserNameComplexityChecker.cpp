/*
 * Builds the three pattern rules for a user name and turns a rule's number back into its RuleIds
 * value. The enum's number goes into each rule on creation, so a caller that holds the number can
 * learn through ruleIdsFromRawValue which rule it belongs to.
 */
#include "Kestrova/Core/ComplexityChecker/UserNameComplexityChecker.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

std::optional<UserNameComplexityChecker::RuleIds> UserNameComplexityChecker::ruleIdsFromRawValue(int rawValue) {
    // Looks the number up instead of casting it: 1002 gives validCharsCheck, while the unassigned
    // 1001 gives nothing. A new RuleIds value must be added to this list too.
    for (auto id : {RuleIds::mustBeginWithLetter, RuleIds::validCharsCheck, RuleIds::lengthCheck}) {
        if (static_cast<int>(id) == rawValue) return id;
    }
    return std::nullopt;
}

std::variant<std::shared_ptr<UserNameComplexityChecker>, platform::Error> UserNameComplexityChecker::create() {
    // The rules complement each other: empty text meets the character pattern, whose * allows zero
    // characters, but not the length or letter pattern.
    Rules rules{
        ComplexityCheckerRule::create(static_cast<int>(RuleIds::lengthCheck),
                                      localizedString("QK_UserName_Complexity_Checker_LengthCheck",
                                                      "User name length must be between 6 and 15 characters"),
                                      "^.{6,15}$"),
        ComplexityCheckerRule::create(
            static_cast<int>(RuleIds::mustBeginWithLetter),
            localizedString("QK_UserName_Complexity_Checker_MustBeginWithLetter", "User name must begin with a letter"),
            "^[A-Za-z]"),
        // "\z", not "$": "$" would also accept a line break at the very end.
        ComplexityCheckerRule::create(
            static_cast<int>(RuleIds::validCharsCheck),
            localizedString("QK_UserName_Complexity_Checker_Valid_Chars",
                            "The username field accepts the following characters: Alphanumeric characters (without "
                            "accent marks), underscore (_) character, plus (+) character, minus (-) character, dot "
                            "(.) character. No other characters/symbols are allowed."),
            "^[A-Za-z0-9_+\\-.]*\\z"),
    };
    return makeWithRules<UserNameComplexityChecker>(std::move(rules));
}
