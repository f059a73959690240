#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Security/LocalAuthContext.h"

namespace platform::testing {

// A scripted device: its biometry, whether it can be used, and the user's
// answers, each delivered from a background queue after its delay in
// (virtual) seconds.
class ScriptedLocalAuth final : public LocalAuthBackend {
public:
    struct Answer {
        bool success = false;
        std::optional<Error> error;
        double afterSeconds = 0;
    };

    // Usable when `unavailableCode` is none, else failing with that LAErrorCode.
    void setBiometry(LABiometryType type, std::optional<int> unavailableCode = std::nullopt);
    // Answers the evaluation that is waiting, or else the next one to start.
    void answerNext(Answer answer);
    // The reason texts of every evaluation started, in order.
    std::vector<std::string> reasons() const;
    bool isEvaluating() const;

    Capability capability() override;
    void evaluate(const std::string& localizedReason, Reply reply) override;

private:
    void deliver(Reply reply, const Answer& answer);

    mutable std::mutex mutex_;
    Capability capability_{LABiometryType::none, localAuthError(LAErrorCode::biometryNotAvailable)};
    std::vector<Answer> answers_;
    std::optional<Reply> waiting_;
    std::vector<std::string> reasons_;
};

}  // namespace platform::testing
