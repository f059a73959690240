#pragma once
// The live checklist under a new-password field and its confirmation. The basic rules (length, first letter,
// three of four classes) are always listed, neutral until there is enough text to judge; the prohibitions
// (sequences, triples, personal data) appear once broken and stay, as failure or success, until the field is
// cleared. One checker lives as long as the screen that owns it; main thread only.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/PasswordComplexityChecker.h"
#include "Kestrova/Core/ComplexityChecker/CustomMessage.h"
#include "Kestrova/Core/Export.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"

class KESTROVA_APP_CORE_API NewPasswordChecker final : public platform::Object {
public:
    struct CheckResult {
        std::vector<CustomMessage> messages;
        bool isValid = false;
    };
    struct ValidationResult {
        std::vector<CustomMessage> passwordMessages;
        std::vector<CustomMessage> confirmMessages;
        bool isValid = false;
    };

    // Below this many characters the length and three-of-four rows are requirements, not verdicts.
    static constexpr std::size_t noWarningForMinLength = 8;

    // The checker with the password rule set of the sign-up record in progress (see PasswordComplexityChecker),
    // or the rule set's creation error.
    static std::variant<std::shared_ptr<NewPasswordChecker>, platform::Error> create(
        const std::optional<PasswordComplexityChecker::SignUpData>& registration);
    // The same for the session's sign-up record in progress, if any.
    static std::variant<std::shared_ptr<NewPasswordChecker>, platform::Error> create();

    // Latched when the rule has failed since the last reset.
    bool hasNoSequencesOccured = false;
    bool hasNoDupsOccured = false;
    bool hasNoUserDataOccured = false;

    const std::shared_ptr<PasswordComplexityChecker>& complexityChecker() const { return complexityChecker_; }

    void reset();
    // The password's rows and the rule set's own verdict over all its rules, whatever rows are shown.
    CheckResult check(const std::string& password);
    // One row: the confirmation matches, is still a beginning of the new password, or has gone wrong.
    CheckResult checkConfirmPassword(const std::string& newPassword, const std::string& confirmationPassword);
    // Both of the above, valid only when both are.
    ValidationResult validateAndConfirm(const std::string& newPassword, const std::string& confirmationPassword);

private:
    struct Key {
        explicit Key() = default;
    };

public:
    NewPasswordChecker(Key, std::shared_ptr<PasswordComplexityChecker> complexityChecker)
        : complexityChecker_(std::move(complexityChecker)) {}

private:
    const std::shared_ptr<PasswordComplexityChecker> complexityChecker_;
};
