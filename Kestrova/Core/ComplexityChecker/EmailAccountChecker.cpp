#include "Kestrova/Core/ComplexityChecker/EmailAccountChecker.h"

#include <array>
#include <string>
#include <string_view>

namespace {

using EmailRuleIds = EmailAccountChecker::RuleIds;

// The supported providers' mail domains, in the order their alternatives are tried.
constexpr std::array<std::string_view, 3> providerDomains{"gmail.com", "outlook.com", "hotmail.com"};

// "@domain" at the very end of the text, every dot literal. "\z", not "$": "$" would also accept a line break
// after the domain.
std::string domainAlternatives(bool shortened) {
    std::string pattern;
    for (const auto domain : providerDomains) {
        if (!pattern.empty()) pattern += '|';
        pattern += '@';
        pattern += platform::Regex::escapedPattern(shortened ? domain.substr(0, domain.size() - 1) : domain);
        pattern += "\\z";
    }
    return pattern;
}

}  // namespace

std::optional<EmailAccountChecker::RuleIds> EmailAccountChecker::ruleIdsFromRawValue(int rawValue) {
    for (auto id : {EmailRuleIds::validEmailAddress, EmailRuleIds::validDomains, EmailRuleIds::validDomainsPartial,
                    EmailRuleIds::invalidFormat}) {
        if (static_cast<int>(id) == rawValue) return id;
    }
    return std::nullopt;
}

std::variant<std::shared_ptr<EmailAccountChecker>, platform::Error> EmailAccountChecker::create() {
    Rules rules{
        // Searched, so one local-part character before the "@" decides as much as a run of them would. A run,
        // retried from each of its characters, made a pasted "aaaa…@aaaa…" cost time quadratic in its length;
        // looking behind each "@" keeps it linear and lets the engine skip straight from "@" to "@".
        ComplexityCheckerRule::create(static_cast<int>(EmailRuleIds::validEmailAddress), "Email Validatation",
                                      "(?<=[A-Z0-9a-z._%+-])@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}"),
        ComplexityCheckerRule::create(static_cast<int>(EmailRuleIds::invalidFormat), "Invalid char",
                                      "\\.\\.|\\.@|@\\.|^\\.|^@|^.@|^.{65,}@", true),
        ComplexityCheckerRule::create(
            static_cast<int>(EmailRuleIds::validDomainsPartial), "Valid email provider Partial",
            domainAlternatives(true) + "|" + domainAlternatives(false), false, true, "EmailProviderPartial"),
        ComplexityCheckerRule::create(static_cast<int>(EmailRuleIds::validDomains), "Valid email provider",
                                      domainAlternatives(false), false, true, "EmailProvider"),
    };
    return makeWithRules<EmailAccountChecker>(std::move(rules));
}
