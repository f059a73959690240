#pragma once
// The scan-progress screen's two ways out: forward to the main tab screen once the scan is done, or back to the
// inbox-sync screen below it, marked so that it offers to sync again. Holds the screen weakly. Main thread only.

#include <memory>

#include "Platform/Core/Factory.h"

class ScanningSceneViewController;

class ScanningSceneRoutingLogic {
public:
    virtual ~ScanningSceneRoutingLogic() = default;
    virtual void navigateToHomeScene() = 0;
    virtual void navigateToStartScanScene() = 0;
};

class ScanningSceneRouter final : public ScanningSceneRoutingLogic {
public:
    std::weak_ptr<ScanningSceneViewController> viewController;

    // Clears the sign-up flag even without a screen or a navigation stack to push on.
    void navigateToHomeScene() override;
    void navigateToStartScanScene() override;

private:
    ScanningSceneRouter() = default;
    friend class platform::Factory;
};
