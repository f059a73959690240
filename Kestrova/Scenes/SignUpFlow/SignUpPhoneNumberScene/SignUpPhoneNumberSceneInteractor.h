#pragma once
// The phone-number step's logic: in sign-up the number is enrolled for one-time codes under the new account's
// user name (and kept in the sign-up record and the session user); in the forgot-user-name flow it is sent to
// the forgot-user-name operation. Each reply and failure becomes one presentation. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationWorker.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberScenePresenter.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

// The step's service calls are the code scene's own phone enrolment and forgot-user-name request.
class SignUpPhoneNumberSceneWorker : public SignUpCodeVerificationWorker {};

class SignUpPhoneNumberSceneBusinessLogic {
public:
    virtual ~SignUpPhoneNumberSceneBusinessLogic() = default;
    virtual void enrollPhoneNumber(const std::string& phoneNumber) = 0;
    virtual void forgotUserName(const std::string& phoneNumber) = 0;
};

class SignUpPhoneNumberSceneDataStore {
public:
    virtual ~SignUpPhoneNumberSceneDataStore() = default;
};

class SignUpPhoneNumberSceneInteractor : public platform::Object,
                                         public SignUpPhoneNumberSceneBusinessLogic,
                                         public SignUpPhoneNumberSceneDataStore {
public:
    std::shared_ptr<SignUpPhoneNumberScenePresentationLogic> presenter;

    std::shared_ptr<SignUpPhoneNumberSceneWorker> worker();
    void setWorker(std::shared_ptr<SignUpPhoneNumberSceneWorker> worker) { worker_ = std::move(worker); }

    // Nothing without a sign-up record that holds a user name.
    void enrollPhoneNumber(const std::string& phoneNumber) override;
    void forgotUserName(const std::string& phoneNumber) override;

protected:
    SignUpPhoneNumberSceneInteractor() = default;
    friend class platform::Factory;

private:
    std::shared_ptr<SignUpPhoneNumberSceneWorker> worker_;
};
