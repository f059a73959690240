#pragma once
// Come back later: lets a new user put off connecting a mailbox. It shows the user's own address and its
// accessory bar's main button leaves sign-up for the welcome screen, still signed in; back returns to the
// explanation. Reports nothing to analytics. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncEmailCaptureScene/SignupSyncEmailCaptureInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncEmailCaptureScene/SignupSyncEmailCaptureRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignupSyncEmailCaptureViewController : public ui::ViewController,
                                             public SignupSyncEmailCaptureDisplayLogic,
                                             public CustomInputAccessoryViewDelegate {
public:
    static std::shared_ptr<SignupSyncEmailCaptureViewController> getInstance();
    static std::shared_ptr<SignupSyncEmailCaptureViewController> create();

    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<ui::ImageView> syncCaptureSeperatorImageView;
    std::shared_ptr<ui::Label> syncCaptureTextFieldLabel;
    // Shows the signed-in user's address; never read back.
    std::shared_ptr<ui::TextField> synCaptureTextField;
    std::shared_ptr<SignupSyncEmailCaptureBusinessLogic> interactor;
    std::shared_ptr<SignupSyncEmailCaptureRouter> router;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backButtonTapped();
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;

    std::string className() const override { return "SignupSyncEmailCaptureViewController"; }

protected:
    SignupSyncEmailCaptureViewController() = default;
    friend class platform::Factory;

private:
    void setup();
};
