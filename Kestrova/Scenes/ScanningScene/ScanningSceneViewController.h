#pragma once
// The scan-progress screen of a first inbox scan: a header text and an animated image that change as the scan
// driver steps, a last image when the scan is done and the main tab screen 3 seconds later, or, on any failure,
// the way back to the inbox-sync screen that it puts below itself when it loads. The device's automatic screen
// lock stays off while the scan runs. Made only through the storyboard registry. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/ScanningScene/ScanningSceneInteractor.h"
#include "Kestrova/Scenes/ScanningScene/ScanningScenePresenter.h"
#include "Kestrova/Scenes/ScanningScene/ScanningSceneRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

class ScanningSceneViewController : public ui::ViewController, public ScanningSceneDisplayLogic {
public:
    // A new scan-progress screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<ScanningSceneViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<ScanningSceneViewController> create();

    std::shared_ptr<ScanningSceneBusinessLogic> interactor;
    std::shared_ptr<ScanningSceneRouter> router;
    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::ImageView> scanningImage;
    std::string gifImageBaseName = "loaderScan";

    // Seconds the last image shows before the main tab screen opens.
    static constexpr double goHomeDelay = 3.0;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void displayLastLoaderAndGoHome() override;
    void displayResponseError(const std::string& message) override;
    void displayNextScanningText(const std::string& text, int step) override;
    void displayScanFailedErrorAlert() override;
    virtual void goToStartScanScene();

    std::string className() const override { return "ScanningSceneViewController"; }

protected:
    ScanningSceneViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    void setHeader(const std::string& text);
    void showImage(SceneCounter counter);
};
