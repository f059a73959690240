#pragma once
// The rules a new password must meet: 8 to 32 characters, a letter first, three of the four character classes,
// no ascending run of three letters or digits, no character three times in a row and, while a complete sign-up
// record is held, none of the user's names, user name or the part of the e-mail address before "@". Only builds
// the rules; evaluating them is the engine's.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "Kestrova/Core/ComplexityChecker/ComplexityChecker.h"
#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API PasswordComplexityChecker final : public ComplexityChecker {
public:
    enum class RuleIds : int {
        mustBeginWithLetter = 1000,
        mustContain3of4 = 1001,
        noSequences = 1002,
        noDups = 1003,
        lengthCheck = 1008,
        noUserData = 1009,
    };
    static std::optional<RuleIds> ruleIdsFromRawValue(int rawValue);

    // What the user-data rule reads of the sign-up record; the rule exists only when all four are present.
    struct SignUpData {
        std::optional<std::string> firstName;
        std::optional<std::string> lastName;
        std::optional<std::string> userName;
        std::optional<std::string> email;
    };

    // The rule set, with the user-data rule when the sign-up record in progress is complete. The record is read
    // only here: later changes to it do not reach the checker.
    static std::variant<std::shared_ptr<PasswordComplexityChecker>, platform::Error> create(
        const std::optional<SignUpData>& registration);
    // The same for the session's sign-up record in progress, if any.
    static std::variant<std::shared_ptr<PasswordComplexityChecker>, platform::Error> create();
    static std::optional<SignUpData> sessionSignUpData();

    explicit PasswordComplexityChecker(Key key) : ComplexityChecker(key) {}
};

// The case name with a leading ".", such as ".noDups".
KESTROVA_APP_CORE_API std::string displayName(PasswordComplexityChecker::RuleIds ruleId);
