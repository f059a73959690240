#pragma once
// Returns to the code screen directly below once a new code has been asked for. Main thread only.

#include <memory>

#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeSceneInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class SignUpResendCodeSceneViewController;

class SignUpResendCodeSceneRoutingLogic {
public:
    virtual ~SignUpResendCodeSceneRoutingLogic() = default;
    virtual void navigateToPreviousScene() = 0;
};

class SignUpResendCodeSceneDataPassing {
public:
    virtual ~SignUpResendCodeSceneDataPassing() = default;
    std::weak_ptr<SignUpResendCodeSceneDataStore> dataStore;
};

class SignUpResendCodeSceneRouter : public platform::Object,
                                    public SignUpResendCodeSceneRoutingLogic,
                                    public SignUpResendCodeSceneDataPassing {
public:
    std::weak_ptr<SignUpResendCodeSceneViewController> viewController;

    // Pops back to the screen below only when that is the code screen: a second success after the scene has
    // begun to return, or a scene pushed elsewhere, leaves the stack as it is.
    void navigateToPreviousScene() override;

protected:
    SignUpResendCodeSceneRouter() = default;
    friend class platform::Factory;
};
