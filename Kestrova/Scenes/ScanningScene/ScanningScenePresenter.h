#pragma once
// The scan-progress screen's presenter: turns the scan driver's progress steps into the header texts (the third
// step has its own text for mailboxes whose scans run long), and passes completion and failure on to the screen,
// which it holds weakly so a driver that outlives the screen reaches nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Factory.h"

// The step numbering shared by the presenter and the screen; a step's number is also the suffix of its image.
enum class SceneCounter { one = 1, two = 2, three = 3, four = 4, five = 5 };

class ScanningSceneDisplayLogic {
public:
    virtual ~ScanningSceneDisplayLogic() = default;
    virtual void displayLastLoaderAndGoHome() = 0;
    virtual void displayResponseError(const std::string& message) = 0;
    virtual void displayNextScanningText(const std::string& text, int step) = 0;
    virtual void displayScanFailedErrorAlert() = 0;
};

class ScanningScenePresentationLogic {
public:
    virtual ~ScanningScenePresentationLogic() = default;
    virtual void presentLastLoaderAndGoHome() = 0;
    virtual void presentError(const std::optional<std::string>& message) = 0;
    virtual void presentNextScanningText(int step) = 0;
    virtual void presentNextScanningTextLongRunning(int step) = 0;
    virtual void presentScanFailedErrorAlert() = 0;
};

class ScanningScenePresenter final : public ScanningScenePresentationLogic {
public:
    std::weak_ptr<ScanningSceneDisplayLogic> viewController;

    void presentLastLoaderAndGoHome() override;
    void presentError(const std::optional<std::string>& message) override;
    void presentNextScanningText(int step) override;
    void presentNextScanningTextLongRunning(int step) override;
    void presentScanFailedErrorAlert() override;

private:
    ScanningScenePresenter() = default;
    friend class platform::Factory;

    void present(int step, bool longRunning);
};
