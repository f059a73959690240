#pragma once
// The login screen: a registered user types a user name and a password, or uses biometric login, to enter the
// signed-in app. It runs its two fields (their visual states, masking, the login item's enabling, the return key),
// the keyboard bar with the sign-up offer and the form's scrolling for the keyboard. Its controls only tell the
// interactor what the person did (the login, the biometric attempt, remember-me, need-help, sign-up) and open the
// next screens through the router; what is stored, remembered and reported is the interactor's, and what follows
// reaches the screen through the presenter's display operations. The class also accepts the "qk://login" link.
// The user's password lives in the field and, after a login, in the session's memory only: nothing here stores
// it. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Scenes/Login/LoginInteractor.h"
#include "Kestrova/Scenes/Login/LoginPresenter.h"
#include "Kestrova/Scenes/Login/LoginRouter.h"
#include "Kestrova/UI/LoginRouteInput.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace platform {
struct Notification;
}

class LoginViewController : public ui::ViewController,
                            public LoginScreenDisplayLogic,
                            public ui::TextFieldDelegate,
                            public LoginRouteInput {
public:
    // A new login screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<LoginViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<LoginViewController> create();

    ~LoginViewController() override;

    // Outlets.
    std::shared_ptr<ui::TextField> usernameTextField;
    std::shared_ptr<ui::TextField> passwordTextField;
    std::shared_ptr<ui::Label> userNameHeaderLabel;
    std::shared_ptr<ui::Label> passwordHeaderLabel;
    std::shared_ptr<ui::Button> rememberMeButton;
    std::shared_ptr<ui::ImageView> usernameUnderlineImageView;
    std::shared_ptr<ui::ImageView> passwordUnderlineImageView;
    std::shared_ptr<ui::Label> errorLabel;
    std::shared_ptr<ui::LayoutConstraint> rememberMeStackTopConstraint;
    std::shared_ptr<ui::ImageView> errorIconImageView;
    std::shared_ptr<ui::Label> rememberMeLabel;
    std::shared_ptr<ui::Button> helpButton;
    std::shared_ptr<ui::ImageView> rememberMeImageView;
    std::shared_ptr<ui::ScrollView> backgroundScrollView;
    std::shared_ptr<ui::Button> localAuthButton;
    std::shared_ptr<ui::Button> showPasswordButton;
    std::shared_ptr<ui::View> keyboardView;
    std::shared_ptr<ui::Button> keyboardInputButton;

    static constexpr double scrollOffsetFactorSE = 6.0;
    static constexpr double scrollInsetFactorSE = 24.0;
    static constexpr double scrollOffsetFactor = 16.0;
    static constexpr double scrollInsetFactor = 8.0;
    bool isRememberMePressed = true;
    std::optional<std::string> loginErrorMessage;
    static ui::Color activeStatusColor();
    static ui::Color inactiveWithContentStatusColor();
    static ui::Color inactiveStatusColor();
    bool hideBackButton = false;
    std::shared_ptr<LoginBusinessLogic> interactor;
    std::shared_ptr<LoginRouter> router;
    bool shouldntPromptLocalAuth = false;
    void setShouldntPromptLocalAuth(bool shouldntPrompt) override { shouldntPromptLocalAuth = shouldntPrompt; }
    void setHideBackButton(bool hide) override { hideBackButton = hide; }
    // Shown in the user-name field at the next appearance only.
    std::optional<std::string> prefilledUserName;
    void setUserName(const std::string& userName) override { prefilledUserName = userName; }

    // Life cycle.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Set-up.
    void setupUI();
    void setupNavBarUI();
    void setupKeyboardInputView();
    void setKeyboardNotifications();
    void hideKeyboard();

    // Field states.
    void setUsernameTextFieldActive();
    void setPasswordFieldActive();
    void showUsernamePlaceholder();
    void showPasswordPlaceholder();
    void hideIncorrectDisplayError();

    // Actions.
    void passwordTextFieldEditingChanged(ui::TextField& field);
    void showPasswordTouchDown();
    void showPasswordTouchUpInside();
    void backTapped();
    void loginTapped();
    void triggerLocalAuth();
    void rememberMeButtonTapped();
    void helpButtonTapped();
    void keyboardInputButtonTapped();

    // Text-field delegate.
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // Keyboard.
    void dismissKeyboardForContainer();
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);

    // The keyboard bar stays docked while the screen itself is first responder.
    std::shared_ptr<ui::View> inputAccessoryView() const override { return keyboardView; }
    bool canBecomeFirstResponder() const override { return true; }

    void updateRememberMeButton();
    void attemptLocalAuth();
    void startValidateLogin(const std::string& userName, const std::string& password);
    void okButtonPressed();
    void completeOnboardingProcess();

    // Display operations.
    void displayHomeScreen() override;
    void displayAlertError(const std::string& message, const std::optional<std::string>& title) override;
    void displayUserLockError() override;
    void displayIncorrectCredentialsError(const std::string& message) override;
    void displayUnverifiedUserAlert() override;
    void displayIncompleteScan() override;
    void displayLockedOutScreen() override;
    void displayLoginStarted() override;
    void displayBiometricLoginStarted() override;
    void displayRememberMe(bool checked) override;
    void displayLocalAuthButton(const std::optional<std::string>& imageName) override;
    void displayPasswordButtons(bool passwordTyped) override;
    void displayTypedLogin() override;
    void displayLocalAuthPrompt() override;
    void displayBiometricUserName(const std::string& userName) override;

    // Link receiver, called on the class.
    static bool isMatchingUrl(const std::string& url);
    static void didMatchUrlWithData(const std::optional<nlohmann::json>& data);

    // The navigation item's right item: the login item.
    std::shared_ptr<ui::BarButtonItem> loginItem();

    std::string className() const override { return "LoginViewController"; }

    // Seconds after the link's push before the new screen shows the stored user name.
    static constexpr double linkUserNameFillDelay = 0.4;
    // Seconds after an edit before the login item follows the fields.
    static constexpr double loginItemCheckDelay = 0.1;

protected:
    LoginViewController();
    friend class platform::Factory;

private:
    // The navigation stack at the root of the application delegate's window, if that is what the root is.
    static std::shared_ptr<ui::NavigationController> applicationNavigationStack();
    void setup();
    void displayEmailScanScene();
    void setLoginItemEnabled(bool enabled);
    void keyboardScrollOffset(double offset);

    struct KeyboardObservers;
    std::unique_ptr<KeyboardObservers> keyboardObservers_;
};
