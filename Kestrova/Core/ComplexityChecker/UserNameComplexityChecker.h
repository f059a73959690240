#pragma once
// The rules a user name chosen at sign-up must meet: 6 to 15 characters, a letter first, and only ASCII letters,
// digits and the signs "_", "+", "-" and ".". Only builds the rules; evaluating them is the engine's.

#include <memory>
#include <optional>
#include <variant>

#include "Kestrova/Core/ComplexityChecker/ComplexityChecker.h"
#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API UserNameComplexityChecker final : public ComplexityChecker {
public:
    enum class RuleIds : int {
        mustBeginWithLetter = 1000,
        validCharsCheck = 1002,
        lengthCheck = 1003,
    };
    static std::optional<RuleIds> ruleIdsFromRawValue(int rawValue);

    static std::variant<std::shared_ptr<UserNameComplexityChecker>, platform::Error> create();

    explicit UserNameComplexityChecker(Key key) : ComplexityChecker(key) {}
};
