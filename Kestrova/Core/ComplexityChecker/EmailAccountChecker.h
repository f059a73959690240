#pragma once
// The rules an e-mail address is classified by: a well-formed address somewhere in the text, none of the dot and
// "@" faults, and a supported mail provider (in full, or typed up to its ".co"). Its failed rules are read by
// number and never shown, so their descriptions are plain labels. Only builds the rules.

#include <memory>
#include <optional>
#include <variant>

#include "Kestrova/Core/ComplexityChecker/ComplexityChecker.h"
#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API EmailAccountChecker final : public ComplexityChecker {
public:
    enum class RuleIds : int {
        validEmailAddress = 1000,
        validDomains = 1001,
        validDomainsPartial = 1002,
        invalidFormat = 1003,
    };
    static std::optional<RuleIds> ruleIdsFromRawValue(int rawValue);

    static std::variant<std::shared_ptr<EmailAccountChecker>, platform::Error> create();

    explicit EmailAccountChecker(Key key) : ComplexityChecker(key) {}
};
