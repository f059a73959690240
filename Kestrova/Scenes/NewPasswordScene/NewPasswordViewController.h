#pragma once
// One screen for two roads, told apart by `screenMode`: the last step of a password reset (a new password typed
// twice, saved with the recovery code, then a login with it through the login scene's interactor and on to the
// main tab screen) and the password change of the profile screen (the current password and the new one twice,
// then back to the profile screen with a notice). It shows the live rule check under the inputs, enables the
// save item by the rules of its road, scrolls the form above the keyboard, shows the spinner while a save or
// the login after it runs and the alerts of each outcome. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginInteractor.h"
#include "Kestrova/Scenes/Login/LoginPresenter.h"
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordInteractor.h"
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordPresenter.h"
#include "Kestrova/Scenes/NewPasswordScene/NewPasswordRouter.h"
#include "Kestrova/UI/CustomTextInputComponent/CustomTextInputComponentView.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace platform {
struct Notification;
}

class NewPasswordViewController : public ui::ViewController,
                                  public NewPasswordDisplayLogic,
                                  public CustomTextInputComponentViewDelegate,
                                  public LoginDisplayLogic,
                                  public PasswordScreenModeHolder {
public:
    static std::shared_ptr<NewPasswordViewController> getInstance();
    static std::shared_ptr<NewPasswordViewController> create();
    ~NewPasswordViewController() override;

    std::shared_ptr<NewPasswordBusinessLogic> interactor;
    std::shared_ptr<NewPasswordRoutingLogic> router;
    // The login scene's interactor, for the login after a reset.
    std::shared_ptr<forgotPasswordFlowBusinessLogic> loginInteractor;

    bool isNewPasswordValid = false;
    static constexpr double scrollInset = 40.0;
    const std::string siteCatalystPageName;
    const std::string siteCatalystForgotPasswordPgName;

    // Outlets.
    std::shared_ptr<ui::ScrollView> backgroundScrollView;
    std::shared_ptr<CustomTextInputComponentView> currentPasswordInputView;
    std::shared_ptr<CustomTextInputComponentView> newPasswordInputView;
    std::shared_ptr<CustomTextInputComponentView> newPasswordConfirmationInputView;
    std::shared_ptr<ui::LayoutConstraint> newPasswordHeightConstrant;
    std::shared_ptr<ui::LayoutConstraint> confirmPasswordRequiredHeightConstraint;
    std::shared_ptr<ui::Label> createNewPasswordLabel;
    // The save item on the right of the bar, made on first use.
    std::shared_ptr<ui::BarButtonItem> rightBarButton();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void backButtonTapped();
    void savePasswordTapped();
    void retryButtonPressed();
    void showLoginScreen();
    void checkIfCanEnableSaveButton();

    // Keyboard.
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);

    // Input callbacks.
    void customTextInputDidChangeText(CustomTextInputComponentView& input) override;
    bool customTextInputShouldReturn(CustomTextInputComponentView& input) override;
    void customTextInputMinRequiredHeight(CustomTextInputComponentView& input, double minRequiredHeight) override;

    // Display operations.
    void displayPasswordUpdateSuccess() override;
    void showActivityIndicator() override;
    void hideActivityIndicator() override;
    void displayMessages(const std::vector<CustomMessage>& newPasswordMessage,
                         const std::vector<CustomMessage>& confirmationMessages, bool passwordValid) override;
    void displayAlert(const std::string& title, const std::string& message, const std::string& buttonTitle) override;
    void displayInvalidOTPAlert() override;
    void displayCannotReuseOldPasswordAlert() override;
    void displaySilentLoginError(const std::string& message) override;
    void displayFatalError() override;
    void displayLastScreen() override;
    void displayError(const platform::Error& error) override;

    // The login chain after a reset.
    void displayHomeScreen() override;
    void displayAlertError(const std::string& message, const std::optional<std::string>& title) override;
    void displayLockedOutScreen() override {}

    std::string className() const override { return "NewPasswordViewController"; }

protected:
    NewPasswordViewController();
    friend class platform::Factory;

private:
    void setup();
    void setupFields();
    void runPasswordCheck();
    void requestNewCode();
    std::string textOf(const std::shared_ptr<CustomTextInputComponentView>& input) const;
    void setScrollInsetBottom(double bottom);

    std::shared_ptr<ui::BarButtonItem> rightBarButton_;
    std::shared_ptr<LoginPresentationLogic> loginPresenter_;
    struct KeyboardObservers;
    std::unique_ptr<KeyboardObservers> keyboardObservers_;
};
