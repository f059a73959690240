#pragma once
// The menu behind the login screen's help button: forgot password or forgot user name, over the app's blue, with
// a back arrow to the login screen. It reports each choice before it opens the road; it calls no service and
// stores nothing. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginInteractor.h"
#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginPresenter.h"
#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/ViewController.h"

class NeedHelpLoginViewController : public ui::ViewController, public NeedHelpLoginDisplayLogic {
public:
    static std::shared_ptr<NeedHelpLoginViewController> getInstance();
    static std::shared_ptr<NeedHelpLoginViewController> create();

    std::shared_ptr<NeedHelpLoginBusinessLogic> interactor;
    std::shared_ptr<NeedHelpLoginRouter> router;
    const std::string siteCatalystPageName;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void backButtonTapped();
    void forgotPasswordTapped();
    void forgotUserNameTapped();

    std::string className() const override { return "NeedHelpLoginViewController"; }

protected:
    NeedHelpLoginViewController();
    friend class platform::Factory;

private:
    void setup();
};
