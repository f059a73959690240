#pragma once
// The first step of the forgot-password road: the user types the user name of the account and Next sends the
// forgot-password request, which texts a code to the phone on file; on success the one-time-code screen opens.
// It runs its field's visual states and keystroke filter, the Next item's enabling, the keyboard bar with the
// forgot-user-name link, the form's scrolling for the keyboard on small screens, and the outcomes the presenter
// reports (account not found with the offer of the forgot-user-name road, locked, no connection, failure).
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserInteractor.h"
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserPresenter.h"
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace platform {
struct Notification;
}

class ForgotPasswordValidateUserViewController : public ui::ViewController,
                                                 public ForgotPasswordValidateUserDisplayLogic,
                                                 public ui::TextFieldDelegate {
public:
    static std::shared_ptr<ForgotPasswordValidateUserViewController> getInstance();
    static std::shared_ptr<ForgotPasswordValidateUserViewController> create();
    ~ForgotPasswordValidateUserViewController() override;

    // Outlets.
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::ScrollView> backgroundScrollView;
    std::shared_ptr<ui::Label> resetPasswordLabel;
    std::shared_ptr<ui::TextField> userNameTextField;
    std::shared_ptr<ui::ImageView> separatorImageView;
    std::shared_ptr<ui::Label> userNameLabel;
    std::shared_ptr<ui::BarButtonItem> backButton;
    std::shared_ptr<ui::BarButtonItem> nextButton;
    std::shared_ptr<ui::View> keyboardView;

    std::optional<ForgotPasswordRequest> forgotPasswordRequestModel;
    static constexpr double scrollOffsetFactor = 5.0;
    static constexpr double keyboardScrollCentOffSet = 16.5;
    const std::string siteCatalystPageName;

    std::shared_ptr<ForgotPasswordValidateUserBusinessLogic> interactor;
    std::shared_ptr<ForgotPasswordValidateUserRouter> router;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Text-field delegate.
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void makeHeaderAndSeparatorBlueOnActiveTextField();
    void makeHeaderAndSeparatorWhiteOnCompletedTextField();

    // Actions.
    void backButtonTapped();
    void nextButtonTapped();
    void forgotUserNameButtonTapped();

    // Keyboard.
    void setKeyboardNotifications();
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    std::shared_ptr<ui::View> inputAccessoryView() const override { return keyboardView; }
    bool canBecomeFirstResponder() const override { return true; }

    // Display operations.
    void displayAccountNotFoundAlert() override;
    void displayCheckUserSuccess() override;
    void displayFatalError() override;
    void displayLockScreen() override;
    void displayNoInternetAlert(const std::string& message) override;
    void showForgotUserNameScene();

    std::string className() const override { return "ForgotPasswordValidateUserViewController"; }

    static ui::Color activeColor() { return ui::Color::rgba(0.5223909, 0.6732198, 1.0, 1.0); }
    static ui::Color editingSeparatorColor() { return ui::Color::rgba(0.4509804, 0.59607846, 1.0, 1.0); }
    static ui::Color emptySeparatorColor() { return ui::Color::white(0.72156864); }

protected:
    ForgotPasswordValidateUserViewController();
    friend class platform::Factory;

private:
    void setup();
    void setupContainerView();
    struct KeyboardObservers;
    std::unique_ptr<KeyboardObservers> keyboardObservers_;
};
