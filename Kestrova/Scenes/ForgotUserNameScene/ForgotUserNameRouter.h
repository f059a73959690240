#pragma once
// From the found user name to a new login screen without a back button, pushed on the same stack so the
// recovery road stays below it. Nothing happens once the screen or its stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameInteractor.h"

class ForgotUserNameViewController;

class ForgotUserNameRoutingLogic {
public:
    virtual ~ForgotUserNameRoutingLogic() = default;
    virtual void navigateToLoginScene() = 0;
};

class ForgotUserNameDataPassing {
public:
    virtual ~ForgotUserNameDataPassing() = default;
    std::weak_ptr<ForgotUserNameDataStore> dataStore;
};

class ForgotUserNameRouter final : public ForgotUserNameRoutingLogic, public ForgotUserNameDataPassing {
public:
    std::weak_ptr<ForgotUserNameViewController> viewController;

    void navigateToLoginScene() override;
};
