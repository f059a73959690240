#include "Kestrova/Core/Validator.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "Kestrova/Core/ComplexityChecker/EmailAccountChecker.h"
#include "Platform/Text/Regex.h"

namespace {

// The fixed whole-text patterns are compiled once, on first use; a compiled pattern may be used from any thread.
platform::Regex compiled(const char* pattern) { return std::get<platform::Regex>(platform::Regex::create(pattern)); }

bool endsWithCharacter(const std::string& text, const char* character) {
    return platform::text::suffix(text, 1) == character;
}

// The opening checks shared by the name and e-mail filters. Nothing when they leave the edit undecided. A sign
// is refused wherever the edit starts at the very beginning, also in front of text already there or over a
// selection that starts there; the doubled-sign checks look at the end of the text, wherever the caret stands.
std::optional<bool> openingVerdict(const std::string& fieldText, platform::text::Range range,
                                   const std::string& replacement) {
    if (range.location == 0 && (replacement == " " || replacement == "'" || replacement == "-")) return false;
    if ((replacement == " " && endsWithCharacter(fieldText, " ")) ||
        (replacement == "-" && endsWithCharacter(fieldText, "-")) ||
        (replacement == "'" && endsWithCharacter(fieldText, "\u2019"))) {
        return false;
    }
    if (replacement.empty()) return true;
    return std::nullopt;
}

}  // namespace

bool Validator::isNumericCharacters(const std::string& text) {
    static const auto pattern = compiled("^[0-9]+$");
    return text.empty() || pattern.matchesWhole(text);
}

bool Validator::validateWhiteSpaceCharacters(const std::string& text) {
    return !platform::text::trimmingWhitespaceAndNewlines(text).empty();
}

bool Validator::isCharacterValidForName(const std::string& text) {
    static const auto pattern = compiled("^[a-zA-Z\\s'-]+$");
    return pattern.matchesWhole(text);
}

bool Validator::isFirstCharacterValidForName(const std::string& text) {
    static const auto pattern = compiled("^[a-zA-Z]$");
    return pattern.matchesWhole(text);
}

bool Validator::isStringContainsNumber(const std::string& text) {
    static const auto pattern = compiled(".*[0-9]+.*");
    return pattern.matchesWhole(text);
}

bool Validator::checkUserNameIsAlphaNumeric(const std::string& text) {
    static const auto pattern = compiled("^[A-Za-z0-9_-]{6,64}$");
    return pattern.matchesWhole(text);
}

bool Validator::validateName(const std::string& fieldText, platform::text::Range range,
                             const std::string& replacementString) {
    if (auto verdict = openingVerdict(fieldText, range, replacementString)) return *verdict;
    const std::size_t count = platform::text::characterCount(fieldText);
    return isCharacterValidForName(replacementString) && count <= 39;
}

bool Validator::validateEmail(const std::string& fieldText, platform::text::Range range,
                              const std::string& replacementString) {
    if (auto verdict = openingVerdict(fieldText, range, replacementString)) return *verdict;
    const std::size_t count = platform::text::characterCount(fieldText);
    return count <= 255;
}

bool Validator::validatePhoneNumber(const std::string&, platform::text::Range range,
                                    const std::string& replacementString) {
    if (!isNumericCharacters(replacementString)) return false;
    return !(range.location == 0 && (replacementString == "0" || replacementString == "1"));
}

Validator::EmailValidateStatus Validator::checkEmailIsValid(const std::string& address) {
    using RuleIds = EmailAccountChecker::RuleIds;
    auto created = EmailAccountChecker::create();
    auto* checker = std::get_if<std::shared_ptr<EmailAccountChecker>>(&created);
    if (!checker) return EmailValidateStatus::notValid;
    if ((*checker)->valid(address)) return EmailValidateStatus::validEmail;

    auto failed = [&](RuleIds id) {
        return std::any_of((*checker)->failedRules().begin(), (*checker)->failedRules().end(),
                           [id](const auto& rule) { return rule->ruleId == static_cast<int>(id); });
    };
    // A dot or "@" fault is reported as such, whatever else is wrong; the full-domain rule never decides.
    if (failed(RuleIds::invalidFormat)) return EmailValidateStatus::invalidFormat;
    if (!failed(RuleIds::validEmailAddress) && failed(RuleIds::validDomainsPartial)) {
        return EmailValidateStatus::invalidDomain;
    }
    return EmailValidateStatus::notValid;
}
