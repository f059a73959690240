#pragma once
// One numbered rule of a complexity checker: a pattern in the platform's regular-expression syntax, a polarity
// (must match, or must not match), a case switch and an optional tag to remove rules by. The same object sits
// in a checker's rule list and, after a failing evaluation, in its failed list. Rules are told apart by
// `ruleId`, never by their text; they carry no verdict of their own.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Object.h"
#include "Platform/Text/Regex.h"

class ComplexityCheckerRule final : public platform::Object {
public:
    static std::shared_ptr<ComplexityCheckerRule> create(int ruleId, std::string ruleDescription,
                                                         std::string regexAsString, bool negate = false);
    static std::shared_ptr<ComplexityCheckerRule> create(int ruleId, std::string ruleDescription,
                                                         std::string regexAsString, bool negate,
                                                         bool caseInsensitive, std::string tag);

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
    // False: the text must contain a match. True: it must contain none.
    bool negate = false;
    bool caseInsensitive = false;
    std::optional<std::string> tag;
    int ruleId = 0;
};
