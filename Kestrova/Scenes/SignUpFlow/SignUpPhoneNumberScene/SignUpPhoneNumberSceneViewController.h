#pragma once
// The step on which the user types a ten-digit mobile number: the phone step after the ZIP code in sign-up, and
// the number a code is sent to in the forgot-user-name flow (told apart by `previousVC`). The number is laid out
// as "XXX-XXX-XXXX" while it is typed, Next is enabled only for a complete number, and the outcome is an alert,
// the code screen or the locked-account screen. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberScenePresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneRouter.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignUpPhoneNumberSceneViewController : public ui::ViewController,
                                             public PreviousVCHolder,
                                             public SignUpPhoneNumberSceneDisplayLogic,
                                             public ui::TextFieldDelegate {
public:
    static std::shared_ptr<SignUpPhoneNumberSceneViewController> getInstance();
    static std::shared_ptr<SignUpPhoneNumberSceneViewController> create();

    std::shared_ptr<SignUpPhoneNumberSceneBusinessLogic> interactor;
    std::shared_ptr<SignUpPhoneNumberSceneRouter> router;

    std::shared_ptr<ui::Label> screenTitleLabel;
    std::shared_ptr<ui::BarButtonItem> nextButton;
    std::shared_ptr<ui::Label> phoneNumberLabel;
    std::shared_ptr<ui::TextField> phoneNumberTextField;
    std::shared_ptr<ui::View> phoneNumberBottomLine;
    std::shared_ptr<ui::Label> screenNumberLabel;
    std::shared_ptr<ui::LayoutConstraint> screenTitleLabelTopConstraint;

    // Set to the typed number when the forgot-user-name request succeeds; the code screen names it.
    std::string userMobileNumber;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void setupUI();
    void formatPhoneNumberAndUpdateNextButtonState();
    void enableBottomButton();
    void disableBottomButton();
    void nextButtonTapped();
    void backButtonTapped();
    void phoneNumberTextFieldDidChange();

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;

    void displayError(const std::string& message, const std::string& title) override;
    void displaySignUpSuccess() override;
    void displayForgotUserNameSuccess(const std::string& phoneNumber) override;
    void displayForgotUserNameLockScene() override;

    std::string className() const override { return "SignUpPhoneNumberSceneViewController"; }

protected:
    SignUpPhoneNumberSceneViewController();
    friend class platform::Factory;

private:
    void setup();
    bool isForgotUserNameFlow() const { return previousVC == ViewControllerType::forgotUsername; }

    const std::string siteCatalystPageName;
    const std::string loginSiteCatalystPageName;
};
