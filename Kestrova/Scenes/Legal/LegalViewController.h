#pragma once
// One legal document (terms and conditions, privacy policy or open-source notices) as the rich text the service
// publishes, downloaded each time the screen opens. The opener only says which, by the settings row's title.
// Links in the document open only when they are web or mail addresses. A document that cannot be shown ends in
// the system-error alert and its analytics tag. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/Legal/LegalInteractor.h"
#include "Kestrova/Scenes/Legal/LegalPresenter.h"
#include "Kestrova/Scenes/Legal/LegalRouter.h"
#include "Kestrova/UI/LegalRouteInput.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Text/TextView.h"
#include "Platform/UI/Navigation/ViewController.h"

class LegalViewController : public ui::ViewController, public LegalDisplayLogic, public LegalRouteInput {
public:
    // A new legal screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<LegalViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<LegalViewController> create();

    std::shared_ptr<ui::TextView> legalTextView;
    std::shared_ptr<LegalBusinessLogic> interactor;
    std::shared_ptr<LegalRoutingLogic> router;
    // Set by the opener before the view loads.
    std::optional<std::string> legalTitle;

    void setLegalTitle(const std::optional<std::string>& title) override { legalTitle = title; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backButtonTapped();
    void displayLegal(const ui::AttributedString& description) override;
    void displayLoadLegalFailed(const std::string& message) override;

    std::string className() const override { return "LegalViewController"; }

protected:
    LegalViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    ui::Rect documentFrame();
    void layoutDocument();

    std::shared_ptr<ui::ImageView> headerBand_;
    // A failure met while the view loads waits until the screen is on display.
    std::optional<std::string> pendingFailure_;
    bool onDisplay_ = false;
};
