#pragma once
// The two roads out of the inbox-sync explanation: on to the come-back-later screen, or back to the
// allow-inbox-sync screen with light status-bar content for its blue. Nothing happens once the screen or its
// stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailInteractor.h"

class SignupSyncInboxDetailViewController;

class SignupSyncInboxDetailRoutingLogic {
public:
    virtual ~SignupSyncInboxDetailRoutingLogic() = default;
    virtual void navigateToSyncEmailCapture() = 0;
    virtual void navigateToPreviousViewController() = 0;
};

class SignupSyncInboxDetailDataPassing {
public:
    virtual ~SignupSyncInboxDetailDataPassing() = default;
    std::weak_ptr<SignupSyncInboxDetailDataStore> dataStore;
};

class SignupSyncInboxDetailRouter final : public SignupSyncInboxDetailRoutingLogic,
                                          public SignupSyncInboxDetailDataPassing {
public:
    std::weak_ptr<SignupSyncInboxDetailViewController> viewController;

    void navigateToSyncEmailCapture() override;
    void navigateToPreviousViewController() override;
};
