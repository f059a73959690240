#pragma once
// Tells the user that the typed address belongs to a provider the app cannot connect yet: four fixed texts over
// the app's blue, a cancel button, and the accessory bar's main button. Both buttons only close the screen;
// nothing is recorded, sent or reported, and the form underneath keeps its text. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/UnsupportedEmailScene/UnsupportedEmailInteractor.h"
#include "Kestrova/Scenes/UnsupportedEmailScene/UnsupportedEmailRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

class UnsupportedEmailViewController : public ui::ViewController,
                                       public UnsupportedEmailDisplayLogic,
                                       public CustomInputAccessoryViewDelegate {
public:
    static std::shared_ptr<UnsupportedEmailViewController> getInstance();
    static std::shared_ptr<UnsupportedEmailViewController> create();

    std::shared_ptr<ui::Label> stayTunedDetailLabel;
    std::shared_ptr<ui::Label> updatesWithEmailLabel;
    std::shared_ptr<ui::Label> informationTitleLabel;
    std::shared_ptr<ui::Label> titleTextLabel;
    std::shared_ptr<UnsupportedEmailBusinessLogic> interactor;
    std::shared_ptr<UnsupportedEmailRouter> router;

    void loadView() override;
    void viewDidLoad() override;

    void setupAttributedText();
    void cancelButtonTapped();
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;

    std::string className() const override { return "UnsupportedEmailViewController"; }

protected:
    UnsupportedEmailViewController() = default;
    friend class platform::Factory;

private:
    void setup();
};
