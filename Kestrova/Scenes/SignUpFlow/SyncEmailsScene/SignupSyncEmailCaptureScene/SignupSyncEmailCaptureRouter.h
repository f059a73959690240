#pragma once
// The come-back-later screen's roads: back to the explanation, or out of sign-up to the welcome screen, which
// then stands alone on the stack. Leaving for the welcome screen signs nobody out. Nothing happens once the
// screen or its stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncEmailCaptureScene/SignupSyncEmailCaptureInteractor.h"

class SignupSyncEmailCaptureViewController;

class SignupSyncEmailCaptureRoutingLogic {
public:
    virtual ~SignupSyncEmailCaptureRoutingLogic() = default;
    virtual void navigateToPreviousScreen() = 0;
    virtual void navigateToWelcomeScreen() = 0;
};

class SignupSyncEmailCaptureDataPassing {
public:
    virtual ~SignupSyncEmailCaptureDataPassing() = default;
    std::weak_ptr<SignupSyncEmailCaptureDataStore> dataStore;
};

class SignupSyncEmailCaptureRouter final : public SignupSyncEmailCaptureRoutingLogic,
                                           public SignupSyncEmailCaptureDataPassing {
public:
    std::weak_ptr<SignupSyncEmailCaptureViewController> viewController;

    void navigateToPreviousScreen() override;
    void navigateToWelcomeScreen() override;
};
