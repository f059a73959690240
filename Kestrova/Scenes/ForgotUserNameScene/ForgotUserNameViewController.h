#pragma once
// The end of the forgot-user-name road: the user name that the identity service returned for the verified phone
// number, in a sentence, with a button that copies it to the pasteboard (quietly: nothing confirms the copy) and a
// Done item that opens the login screen with the name filled in. The opener sets `userName` (through
// FoundUserNameHolder) before the screen is shown. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameInteractor.h"
#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNamePresenter.h"
#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameRouter.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

class ForgotUserNameViewController : public ui::ViewController,
                                     public ForgotUserNameDisplayLogic,
                                     public FoundUserNameHolder {
public:
    static std::shared_ptr<ForgotUserNameViewController> getInstance();
    static std::shared_ptr<ForgotUserNameViewController> create();

    // Outlet: the sentence with the user name.
    std::shared_ptr<ui::Label> userNameLabel;

    std::shared_ptr<ForgotUserNameBusinessLogic> interactor;
    std::shared_ptr<ForgotUserNameRouter> router;
    const std::string siteCatalystPageName;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void copyToClipboardButtonPressed();
    void doneButtonPressed();

    std::string className() const override { return "ForgotUserNameViewController"; }

protected:
    ForgotUserNameViewController();
    friend class platform::Factory;

private:
    void setup();
};
