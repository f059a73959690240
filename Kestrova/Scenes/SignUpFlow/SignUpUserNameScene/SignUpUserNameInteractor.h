#pragma once
// The user-name step's logic: the three rule rows under the input and Next's state from the rules the typed
// text failed, and the availability check, after which a free name is recorded (sign-up record and session
// user) before the e-mail step opens. A taken or refused name and any other failure go to the presenter as
// messages. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNamePresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameWorker.h"
#include "Kestrova/Core/ComplexityChecker/ComplexityChecker.h"

class SignUpUserNameBusinessLogic {
public:
    virtual ~SignUpUserNameBusinessLogic() = default;
    // The name, already lower-cased by the screen.
    virtual void checkUsernameValidity(const std::string& userName) = 0;
    // The rules the text failed (only their ids are read) and the text as typed.
    virtual void isValidUserName(const ComplexityChecker::Rules& rules, const std::string& text) = 0;
};

class SignUpUserNameDataStore {
public:
    virtual ~SignUpUserNameDataStore() = default;
};

class SignUpUserNameInteractor final : public SignUpUserNameBusinessLogic, public SignUpUserNameDataStore {
public:
    std::shared_ptr<SignUpUserNamePresentationLogic> presenter;

    std::shared_ptr<SignUpUserNameWorker> worker();
    void setWorker(std::shared_ptr<SignUpUserNameWorker> worker) { worker_ = std::move(worker); }

    void checkUsernameValidity(const std::string& userName) override;
    void isValidUserName(const ComplexityChecker::Rules& rules, const std::string& text) override;

private:
    std::shared_ptr<SignUpUserNameWorker> worker_;
};
