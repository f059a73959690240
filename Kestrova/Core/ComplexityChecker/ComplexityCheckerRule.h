#pragma once
// One numbered rule of a complexity checker: a pattern in the platform's regular-expression syntax, a polarity
// (must match, or must not match), a case switch and an optional tag to remove rules by. The same object sits
// in a checker's rule list and, after a failing evaluation, in its failed list. Rules are told apart by
// `ruleId`, never by their text; they carry no verdict of their own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Export.h"
#include "Platform/Core/Object.h"
#include "Platform/Text/Regex.h"

class KESTROVA_APP_CORE_API ComplexityCheckerRule final : public platform::Object {
public:
    static std::shared_ptr<ComplexityCheckerRule> create(int ruleId, std::string ruleDescription,
                                                         std::string regexAsString, bool negate = false);
    static std::shared_ptr<ComplexityCheckerRule> create(int ruleId, std::string ruleDescription,
                                                         std::string regexAsString, bool negate, bool caseInsensitive,
                                                         std::string tag);

private:
    struct Key {
        explicit Key() = default;
    };

public:
    ComplexityCheckerRule(Key, std::string ruleDescription, std::string regexAsString, bool negate,
                          bool caseInsensitive, std::optional<std::string> tag, int ruleId);

    // The text a screen shows for the rule.
    std::string ruleDescription;
    std::string regexAsString;
    // The compiled pattern; absent until a checker compiles the rule, and an absent pattern never fails.
    std::optional<platform::Regex> regex;
    // A quick test that holds for every text the pattern can match (none: the search always runs). Where it
    // fails, the pattern cannot match and the search is skipped; where it holds, the search decides. A search
    // over a long text costs far more than a pass over its bytes.
    std::function<bool(std::string_view)> mayMatch;
    // False: the text must contain a match. True: it must contain none.
    bool negate = false;
    bool caseInsensitive = false;
    std::optional<std::string> tag;
    int ruleId = 0;
};
