#pragma once
// Asks for a new sign-up code for the number in the sign-up record by enrolling the phone again; the new
// transaction token lands in the record. Main thread only.

#include <memory>

#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationWorker.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeScenePresenter.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class SignUpResendCodeSceneBusinessLogic {
public:
    virtual ~SignUpResendCodeSceneBusinessLogic() = default;
    virtual void resendCode() = 0;
};

class SignUpResendCodeSceneDataStore {
public:
    virtual ~SignUpResendCodeSceneDataStore() = default;
};

class SignUpResendCodeSceneInteractor : public platform::Object,
                                        public SignUpResendCodeSceneBusinessLogic,
                                        public SignUpResendCodeSceneDataStore {
public:
    std::shared_ptr<SignUpResendCodeScenePresentationLogic> presenter;
    std::shared_ptr<SignUpCodeVerificationWorker> verificationWorker = std::make_shared<SignUpCodeVerificationWorker>();

    // Nothing without a sign-up record holding a user name and a mobile number.
    void resendCode() override;

protected:
    SignUpResendCodeSceneInteractor() = default;
    friend class platform::Factory;
};
