#pragma once
// The forgot-password step's decisions: the user name of each request is kept in the session before it is sent
// (the new-password screen asks for a new code with it), and a reply's phone-number hint is masked to its last
// four digits and kept for the code screen. The outcome goes to the presenter. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserPresenter.h"
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserWorker.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"

// The scene's models: it has no records of its own.
enum class ForgotPasswordValidateUser {};

class ForgotPasswordValidateUserBusinessLogic {
public:
    virtual ~ForgotPasswordValidateUserBusinessLogic() = default;
    virtual void validateUserName(const ForgotPasswordRequest& model) = 0;
};

class ForgotPasswordValidateUserDataStore {
public:
    virtual ~ForgotPasswordValidateUserDataStore() = default;
};

class ForgotPasswordValidateUserInteractor final : public ForgotPasswordValidateUserBusinessLogic,
                                                   public ForgotPasswordValidateUserDataStore {
public:
    std::shared_ptr<ForgotPasswordValidateUserPresentationLogic> presenter;

    // Made on first use and kept; a test may put its own in first.
    std::shared_ptr<ForgotPasswordWorker> worker();
    void setWorker(std::shared_ptr<ForgotPasswordWorker> worker) { worker_ = std::move(worker); }

    void validateUserName(const ForgotPasswordRequest& model) override;

    // "xxx-xxx-" and the last four characters when there are more than four and those are digits, else
    // "xxx-xxx-xxxx".
    static std::string getMaskedMobile(const std::string& number);

private:
    std::shared_ptr<ForgotPasswordWorker> worker_;
};
