/*
 * Turns the verdicts of a password rule set into rows for a screen. Each `check` evaluates the
 * whole text afresh, then picks the failed rules by number; only the three latches carry over from
 * one call to the next, so the rows depend on what was typed before as well as on the current
 * text. The confirmation is compared with the new password alone and touches neither rules nor
 * latches.
 */
#include "Kestrova/Core/ComplexityChecker/NewPasswordChecker.h"

#include <algorithm>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Text/Text.h"

namespace {

using PasswordRuleIds = PasswordComplexityChecker::RuleIds;
using MessageType = CustomMessage::MessageType;

}  // namespace

std::variant<std::shared_ptr<NewPasswordChecker>, platform::Error> NewPasswordChecker::create() {
    return create(PasswordComplexityChecker::sessionSignUpData());
}

std::variant<std::shared_ptr<NewPasswordChecker>, platform::Error> NewPasswordChecker::create(
    const std::optional<PasswordComplexityChecker::SignUpData>& registration) {
    auto created = PasswordComplexityChecker::create(registration);
    // A pattern that does not compile ends creation here, so a checker made this way holds a fully
    // compiled rule set.
    if (auto* error = std::get_if<platform::Error>(&created)) return *error;
    return std::make_shared<NewPasswordChecker>(Key{}, std::get<std::shared_ptr<PasswordComplexityChecker>>(created));
}

void NewPasswordChecker::reset() {
    hasNoSequencesOccured = false;
    hasNoDupsOccured = false;
    hasNoUserDataOccured = false;
}

NewPasswordChecker::CheckResult NewPasswordChecker::check(const std::string& password) {
    const std::size_t n = platform::text::characterCount(password);
    // Empty text breaks no prohibition, so with the latches cleared a blank field shows just the
    // three basic rows, all neutral.
    if (n == 0) reset();

    const bool isValid = complexityChecker_->valid(password);
    // A reference to the rule set's own list, which `valid` refills: the evaluation must come
    // before any row is built.
    const auto& failedRules = complexityChecker_->failedRules();
    auto failed = [&failedRules](PasswordRuleIds id) {
        return std::any_of(failedRules.begin(), failedRules.end(),
                           [id](const auto& rule) { return rule->ruleId == static_cast<int>(id); });
    };
    auto text = [](const char* key) { return localizedString(key); };
    auto verdict = [&failed](PasswordRuleIds id) { return failed(id) ? MessageType::failure : MessageType::success; };

    std::vector<CustomMessage> messages;
    // Seven characters already fail the length rule and make `isValid` false, yet the row stays
    // neutral. Validity therefore cannot be read off the rows.
    messages.emplace_back(text("QK_Password_Complexity_Checker_LengthCheck"),
                          n < noWarningForMinLength ? MessageType::requirement : verdict(PasswordRuleIds::lengthCheck));
    messages.emplace_back(text("QK_Password_Complexity_Checker_MustBeginWithLetter"),
                          n == 0 ? MessageType::requirement : verdict(PasswordRuleIds::mustBeginWithLetter));
    messages.emplace_back(
        text("QK_Password_Complexity_Checker_MustContain3of4"),
        n < noWarningForMinLength ? MessageType::requirement : verdict(PasswordRuleIds::mustContain3of4));

    // A prohibition not broken since the last reset adds no row. Typing "abc" sets the sequence
    // latch and shows a failure; changing it to "abd" keeps the row, now as a success.
    auto prohibition = [&](PasswordRuleIds id, bool& latch, const char* key) {
        if (failed(id)) {
            latch = true;
            messages.emplace_back(text(key), MessageType::failure);
        } else if (latch) {
            messages.emplace_back(text(key), MessageType::success);
        }
    };
    prohibition(PasswordRuleIds::noSequences, hasNoSequencesOccured, "QK_Password_Complexity_Checker_NoSequences");
    prohibition(PasswordRuleIds::noDups, hasNoDupsOccured, "QK_Password_Complexity_Checker_NoDups");
    // Without complete sign-up data the rule set has no such rule, so this call finds no failure
    // and sets no latch.
    prohibition(PasswordRuleIds::noUserData, hasNoUserDataOccured, "QK_Password_Complexity_Checker_Obivious");
    return {std::move(messages), isValid};
}

NewPasswordChecker::CheckResult NewPasswordChecker::checkConfirmPassword(const std::string& newPassword,
                                                                         const std::string& confirmationPassword) {
    const std::size_t m = platform::text::characterCount(confirmationPassword);
    const std::string text = localizedString("QK_Password_Complexity_Checker_Match");
    // Two empty fields do not count as a match. Equality is tested before the prefix, because a
    // full match is also a prefix of itself.
    if (m > 0 && platform::text::canonicallyEqual(confirmationPassword, newPassword)) {
        return {{CustomMessage(text, MessageType::success)}, true};
    }
    // For "Kite", the confirmation "Ki" is still on its way, while "Kx" has gone wrong. An empty
    // one equals the empty prefix and stays neutral.
    if (platform::text::canonicallyEqual(confirmationPassword, platform::text::prefix(newPassword, m))) {
        return {{CustomMessage(text, MessageType::requirement)}, false};
    }
    return {{CustomMessage(text, MessageType::failure)}, false};
}

NewPasswordChecker::ValidationResult NewPasswordChecker::validateAndConfirm(const std::string& newPassword,
                                                                            const std::string& confirmationPassword) {
    auto password = check(newPassword);
    auto confirmation = checkConfirmPassword(newPassword, confirmationPassword);
    return {std::move(password.messages), std::move(confirmation.messages), password.isValid && confirmation.isValid};
}
