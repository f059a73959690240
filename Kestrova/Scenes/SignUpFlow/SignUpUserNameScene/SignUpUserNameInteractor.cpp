/*
 * Turns the rules a typed name failed into rows for the presenter, and asks the worker whether the
 * finished name is free. The two paths are independent: isValidUserName works from its arguments
 * alone, while checkUsernameValidity answers later through a callback. A free name is recorded
 * first and the next screen is requested after that.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameInteractor.h"

#include <algorithm>

#include "Kestrova/Core/ComplexityChecker/UserNameComplexityChecker.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Platform/Text/Text.h"

namespace {
using UserNameRuleIds = UserNameComplexityChecker::RuleIds;
using Status = CustomMessage::MessageType;

bool failed(const ComplexityChecker::Rules& rules, UserNameRuleIds id) {
    // The list holds failed rules, so finding the id means failure; null entries are skipped.
    return std::any_of(rules.begin(), rules.end(),
                       [id](const auto& rule) { return rule && rule->ruleId == static_cast<int>(id); });
}
}  // namespace

std::shared_ptr<SignUpUserNameWorker> SignUpUserNameInteractor::worker() {
    // Made on first use, unless setWorker has supplied one before.
    if (!worker_) worker_ = std::make_shared<SignUpUserNameWorker>();
    return worker_;
}

void SignUpUserNameInteractor::isValidUserName(const ComplexityChecker::Rules& rules, const std::string& text) {
    const auto count = platform::text::characterCount(text);
    std::vector<CustomMessage> rows;
    rows.emplace_back(localizedString("QK_Signup_UserName_length"),
                      count < 6 ? Status::requirement
                                : (failed(rules, UserNameRuleIds::lengthCheck) ? Status::failure : Status::success));
    rows.emplace_back(localizedString("QK_Signup_UserName_BeginWithLetter"),
                      failed(rules, UserNameRuleIds::mustBeginWithLetter)
                          ? (text.empty() ? Status::requirement : Status::failure)
                          : Status::success);
    if (failed(rules, UserNameRuleIds::validCharsCheck)) {
        rows.emplace_back(localizedString("QK_Signup_UserName_Format"), Status::failure);
    } else if (count > 5) {
        rows.emplace_back(localizedString("QK_Signup_UserName_Format"), Status::success);
    }
    // Next depends on the list of failed rules being empty, not on the rows' statuses.
    if (presenter) presenter->presentMessageList(rows, rules.empty(), text);
}

void SignUpUserNameInteractor::checkUsernameValidity(const std::string& userName) {
    // Held weakly, so a pending check does not keep the presenter alive; a free name is still
    // recorded if the presenter has gone.
    std::weak_ptr<SignUpUserNamePresentationLogic> weakPresenter = presenter;
    worker()->checkUsernameValidity(
        userName, [weakPresenter, userName](std::optional<bool> isFree, std::optional<platform::Error> error) {
            auto presenter = weakPresenter.lock();
            if (isFree == true) {
                if (KestrovaManager::registrationWSModel()) KestrovaManager::registrationWSModel()->userName = userName;
                if (KestrovaManager::user()) KestrovaManager::user()->username = userName;
                if (presenter) presenter->presentSignUpEmailScreen();
                return;
            }
            // Only an answer without a value but with an error goes on to a message.
            if (isFree || !error || !presenter) return;
            if (error->code == rawValue(MessagingError::notAvailable) ||
                error->code == rawValue(MessagingError::policyViolation)) {
                presenter->presentInlineUserNameError(localizedString("QK_Signup_Error_UserName_NotAvailable_Message"));
            } else {
                presenter->presentErrorMessage(error->localizedDescription);
            }
        });
}
