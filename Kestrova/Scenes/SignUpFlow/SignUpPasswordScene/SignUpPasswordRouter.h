#pragma once
// The password step's one route: on to the ZIP-code step, pushed onto the step's stack; nothing is handed over.
// Main thread only.

#include <memory>

#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class SignUpPasswordViewController;

class SignUpPasswordRoutingLogic {
public:
    virtual ~SignUpPasswordRoutingLogic() = default;
    virtual void navigateToSignUpZipCodeScreen() = 0;
};

class SignUpPasswordDataPassing {
public:
    virtual ~SignUpPasswordDataPassing() = default;
    std::weak_ptr<SignUpPasswordDataStore> dataStore;
};

class SignUpPasswordRouter final : public platform::Object,
                                   public SignUpPasswordRoutingLogic,
                                   public SignUpPasswordDataPassing {
public:
    std::weak_ptr<SignUpPasswordViewController> viewController;

    void navigateToSignUpZipCodeScreen() override;

protected:
    SignUpPasswordRouter() = default;
    friend class platform::Factory;
};
