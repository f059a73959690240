/*
 * Pairs authentication requests with scripted answers, whichever arrives first. An answer given
 * early queues in `answers_`; a request made early parks its reply in `waiting_`, and the other
 * side picks it up. One mutex guards the shared state, and delivery starts after it is released,
 * on a global queue after the answer's delay.
 */
#include "Platform/Security/Testing/ScriptedLocalAuth.h"

#include "Platform/Dispatch/DispatchQueue.h"

namespace platform::testing {

void ScriptedLocalAuth::setBiometry(LABiometryType type, std::optional<int> unavailableCode) {
    std::lock_guard lock(mutex_);
    capability_ = {type, unavailableCode ? std::optional(localAuthError(*unavailableCode)) : std::nullopt};
}

void ScriptedLocalAuth::answerNext(Answer answer) {
    std::optional<Reply> waiting;
    {
        std::lock_guard lock(mutex_);
        if (!waiting_) {
            answers_.push_back(std::move(answer));
            return;
        }
        waiting = std::move(waiting_);
        // Moving out of an optional leaves it engaged, so without this reset isEvaluating() would
        // stay true and the next answer would go to a moved-from reply.
        waiting_.reset();
    }
    deliver(std::move(*waiting), answer);
}

std::vector<std::string> ScriptedLocalAuth::reasons() const {
    std::lock_guard lock(mutex_);
    return reasons_;
}

bool ScriptedLocalAuth::isEvaluating() const {
    std::lock_guard lock(mutex_);
    return waiting_.has_value();
}

LocalAuthBackend::Capability ScriptedLocalAuth::capability() {
    std::lock_guard lock(mutex_);
    return capability_;
}

void ScriptedLocalAuth::evaluate(const std::string& localizedReason, Reply reply) {
    std::optional<Answer> answer;
    {
        std::lock_guard lock(mutex_);
        reasons_.push_back(localizedReason);
        if (answers_.empty()) {
            waiting_ = std::move(reply);
            return;
        }
        // Answers are used up in the order they were given, one for each evaluation.
        answer = answers_.front();
        answers_.erase(answers_.begin());
    }
    deliver(std::move(reply), *answer);
}

void ScriptedLocalAuth::deliver(Reply reply, const Answer& answer) {
    // The device answers on a queue of its own, as the phone's does.
    DispatchQueue::global().asyncAfter(answer.afterSeconds,
                                       [reply = std::move(reply), answer] { reply(answer.success, answer.error); });
}

}  // namespace platform::testing
