#pragma once
// Starts a sign-up from the full-name step: a fresh session user, a sign-up record (an earlier one keeps what it
// holds), the two names in both, then the legal-document list; its outcome goes to the presenter. Main thread.

#include <memory>
#include <optional>

#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameModels.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNamePresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameWorker.h"

class SignUpFullNameBusinessLogic {
public:
    virtual ~SignUpFullNameBusinessLogic() = default;
    virtual void passNameFieldValues(const SignUpFullNameModel& model) = 0;
};

class SignUpFullNameInteractor final : public SignUpFullNameBusinessLogic {
public:
    std::shared_ptr<SignUpFullNamePresentationLogic> presenter;

    // Made on first use; a test may put another in first.
    std::shared_ptr<SignUpFullNameWorker> worker();
    void setWorker(std::shared_ptr<SignUpFullNameWorker> worker) { worker_ = std::move(worker); }

    // Without both names nothing follows the reset, so the screen answers the user itself.
    void passNameFieldValues(const SignUpFullNameModel& model) override;

private:
    std::shared_ptr<SignUpFullNameWorker> worker_;
};
