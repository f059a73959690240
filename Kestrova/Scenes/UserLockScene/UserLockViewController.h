#pragma once
// Tells a user that the app is locked for them after too many failed attempts: a picture and a message over the
// app's blue, and a back arrow to the screen that opened it. The login screen and the forgot-password step open
// the login variant; the phone-number step of the forgot-user-name road opens the forgot-user-name variant
// (`isForgotUserNameFlow`), which has its own message and no picture. It reads no lock state and stores nothing.
// Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/UserLockScene/UserLockInteractor.h"
#include "Kestrova/Scenes/UserLockScene/UserLockPresenter.h"
#include "Kestrova/Scenes/UserLockScene/UserLockRouter.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Navigation/ViewController.h"

class UserLockViewController : public ui::ViewController, public UserLockDisplayLogic, public ForgotUserNameLockHolder {
public:
    static std::shared_ptr<UserLockViewController> getInstance();
    static std::shared_ptr<UserLockViewController> create();

    // Outlets.
    std::shared_ptr<ui::Label> userLockContentLabel;
    std::shared_ptr<ui::ImageView> userLockImageView;
    std::shared_ptr<ui::LayoutConstraint> userLockContentLabelTopConstraint;

    std::shared_ptr<UserLockBusinessLogic> interactor;
    std::shared_ptr<UserLockRouter> router;
    const std::string siteCatalystPageName;

    // The message's distance from the top of the content in the forgot-user-name variant, with no picture above.
    static constexpr double forgotUserNameMessageTop = 80;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backButtonTapped();

    std::string className() const override { return "UserLockViewController"; }

protected:
    UserLockViewController();
    friend class platform::Factory;

private:
    void setup();
    // The bottom of the clear navigation bar over the screen.
    static constexpr double navigationBarBottom = 64;
    std::shared_ptr<ui::Label> titleLabel_;
};
