#pragma once
// Tells the user how to let the app into a Yahoo or AOL mailbox before the provider's own sign-in page opens:
// the provider's name and logo and two instruction texts (written for Yahoo; an AOL mailbox reads "Aol"
// wherever they say "Yahoo"). The keyboard bar's Next opens the web login screen; the back arrow returns to
// the password screen. The mailbox is the session's: the user's own while signing up, otherwise the one
// being added. No analytics. Main thread only.

#include <memory>

#include "Kestrova/Scenes/IMAPInstructionScene/IMAPInstructionInteractor.h"
#include "Kestrova/Scenes/IMAPInstructionScene/IMAPInstructionRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

class IMAPInstructionViewController : public ui::ViewController,
                                      public IMAPInstructionDisplayLogic,
                                      public CustomInputAccessoryViewDelegate {
public:
    static std::shared_ptr<IMAPInstructionViewController> getInstance();
    static std::shared_ptr<IMAPInstructionViewController> create();

    std::shared_ptr<IMAPInstructionBusinessLogic> interactor;
    std::shared_ptr<IMAPInstructionRouter> router;

    std::shared_ptr<ui::Label> imapNameLabel;
    std::shared_ptr<ui::ImageView> imapIconImageView;
    std::shared_ptr<ui::Label> instructionLabel;
    std::shared_ptr<ui::Label> stepOne;
    std::shared_ptr<ui::Button> backButton;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backButtonTapped();
    void updateUIWithImapProvider();
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;

    std::string className() const override { return "IMAPInstructionViewController"; }

protected:
    IMAPInstructionViewController() = default;
    friend class platform::Factory;

private:
    void setup();
};
