#pragma once
// Why the app asks for inbox access: a heading and an explanation on white, a close button, and the accessory
// bar whose main button goes back to the allow-inbox-sync screen. Only during sign-up does the bar also offer a
// link to the come-back-later screen. Reports nothing to analytics. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignupSyncInboxDetailViewController : public ui::ViewController,
                                            public SignupSyncInboxDetailDisplayLogic,
                                            public CustomInputAccessoryViewDelegate {
public:
    static std::shared_ptr<SignupSyncInboxDetailViewController> getInstance();
    static std::shared_ptr<SignupSyncInboxDetailViewController> create();

    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<SignupSyncInboxDetailBusinessLogic> interactor;
    std::shared_ptr<SignupSyncInboxDetailRouter> router;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void closeButtonTapped();
    // Both buttons of the bar on, as they may have been left off by the screen before.
    void setupUIButton();
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;
    void topButtonTapped() override;

    std::string className() const override { return "SignupSyncInboxDetailViewController"; }

protected:
    SignupSyncInboxDetailViewController() = default;
    friend class platform::Factory;

private:
    void setup();
};
