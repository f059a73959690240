#pragma once
// The ZIP-code step's routes: on to the phone-number step of sign-up verification, told that sign-up opened it
// (whichever flow opened this step), or back one screen. The phone step belongs to another flow and is found
// through the storyboard registry. Main thread only.

#include <memory>

#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class SignUpZipCodeViewController;

class SignUpZipCodeRoutingLogic {
public:
    virtual ~SignUpZipCodeRoutingLogic() = default;
    virtual void navigateToPreviousScreen() = 0;
    virtual void navigateToSignUpPhoneNumberScene() = 0;
};

class SignUpZipCodeDataPassing {
public:
    virtual ~SignUpZipCodeDataPassing() = default;
    std::weak_ptr<SignUpZipCodeDataStore> dataStore;
};

class SignUpZipCodeRouter final : public platform::Object,
                                  public SignUpZipCodeRoutingLogic,
                                  public SignUpZipCodeDataPassing {
public:
    std::weak_ptr<SignUpZipCodeViewController> viewController;

    void navigateToPreviousScreen() override;
    void navigateToSignUpPhoneNumberScene() override;

protected:
    SignUpZipCodeRouter() = default;
    friend class platform::Factory;
};
