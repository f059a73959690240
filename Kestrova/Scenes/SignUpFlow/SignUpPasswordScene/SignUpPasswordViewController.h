#pragma once
// The fourth sign-up step: a new password and its confirmation, with the password rules and the match shown
// as rows under the two inputs while the user types. Next creates the account; once it exists the screen
// offers biometric login where the device has it, then moves on to the ZIP-code step whatever the offer's
// outcome. Both inputs are emptied whenever the screen is left. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordPresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordRouter.h"
#include "Kestrova/UI/CustomTextInputComponent/CustomTextInputComponentView.h"
#include "Platform/Core/Factory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignUpPasswordViewController final : public ui::ViewController,
                                           public SignUpPasswordDisplayLogic,
                                           public CustomTextInputComponentViewDelegate {
public:
    static std::shared_ptr<SignUpPasswordViewController> getInstance();
    static std::shared_ptr<SignUpPasswordViewController> create();

    // Outlets.
    std::shared_ptr<CustomTextInputComponentView> customPasswordTextView;
    std::shared_ptr<CustomTextInputComponentView> customConfirmPasswordTextView;
    std::shared_ptr<ui::BarButtonItem> nextButton;
    std::shared_ptr<ui::LayoutConstraint> customPasswordTextViewConstraintHeight;
    std::shared_ptr<ui::ScrollView> backgroundScrollView;

    std::shared_ptr<SignUpPasswordBusinessLogic> interactor;
    std::shared_ptr<SignUpPasswordRouter> router;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void nextButtonTapped();
    void nextButtonAction();
    void enableNextButton(bool enabled);

    // Display operations.
    void displaySignUpSuccess() override;
    void displayBiometricSuccess() override;
    void displayBiometricFailure() override;
    void displayMessages(const std::vector<CustomMessage>& newPasswordMessage,
                         const std::vector<CustomMessage>& confirmationMessages, bool isPasswordValid) override;
    void displayError(const std::string& message) override;

    // The biometric offer.
    void detectbiometricAlert();
    void presentBiometricAlert(const std::string& title, const std::string& message);
    void enableButtonTapped();
    void notnowButtonTapped();
    void biometricAlertTapped(bool biometricEnabled);

    // The inputs' callbacks.
    void customTextInputDidChangeText(CustomTextInputComponentView& input) override;
    bool customTextInputShouldReturn(CustomTextInputComponentView& input) override;
    void customTextInputMinRequiredHeight(CustomTextInputComponentView& input, double minRequiredHeight) override;

    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);

    std::string className() const override { return "SignUpPasswordViewController"; }

protected:
    SignUpPasswordViewController();
    friend class platform::Factory;

private:
    void setup();
    void setupUI();
    void setupUIButton();
    void setKeyboardNotifications();

    const std::string siteCatalystPageName;
    const std::string siteCatalystTouchIdPageName;
    const std::string siteCatalystFaceIdPageName;
    std::vector<platform::NotificationToken> keyboardObservers_;
};
