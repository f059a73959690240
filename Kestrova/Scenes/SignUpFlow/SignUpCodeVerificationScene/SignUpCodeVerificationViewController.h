#pragma once
// The screen on which the user types the six-digit one-time code the identity service sent to their phone. One
// screen serves the sign-up, forgot-password, forgot-user-name and login flows, told apart by `previousVC`, which
// the opener sets before the push. Six one-digit fields keep the platform's code-entry order: a field that starts
// editing empty holds a zero-width space so that a backspace in a field that looks empty still moves the focus
// back and clears the digit there; a digit replaces the field's text and moves the focus on, and a pasted code is
// spread over the fields from the focused one; Next is enabled only by the entry that leaves all six fields filled. Next, the resend control and the outcomes of each flow are in
// SignUpCodeVerificationViewControllerActions.cpp. Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationPresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationRouter.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {
class AlertController;
}

class SignUpCodeVerificationViewController : public ui::ViewController,
                                             public PreviousVCHolder,
                                             public MobileNumberHolder,
                                             public SignUpCodeVerificationDisplayLogic,
                                             public ui::TextFieldDelegate {
public:
    static std::shared_ptr<SignUpCodeVerificationViewController> getInstance();
    static std::shared_ptr<SignUpCodeVerificationViewController> create();

    std::shared_ptr<SignUpCodeVerificationBusinessLogic> interactor;
    std::shared_ptr<SignUpCodeVerificationRouter> router;

    // The six code fields and their underlines, left to right.
    std::array<std::shared_ptr<ui::TextField>, 6> codeFields;
    std::array<std::shared_ptr<ui::View>, 6> codeLines;
    std::shared_ptr<ui::Button> resendCodeButton;
    std::shared_ptr<ui::Label> codeVerificationViewTitle;
    std::shared_ptr<ui::Label> pageCounterLabel;
    std::shared_ptr<ui::BarButtonItem> nextButton;
    std::shared_ptr<ui::LayoutConstraint> codeVerificationLabelTopContraint;

    static ui::Color highlightedColor();
    static ui::Color unHighlightedColor();
    // What a field holds while it is focused and looks empty.
    static constexpr const char* placeholderText = "\xE2\x80\x8B";

    std::optional<ForgotPasswordRequest> forgotPasswordRequestModel;
    bool initialCellTap = false;
    // The deletion under way started in a field that looked empty.
    bool backspaceInEmptyField = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void setupUI();
    void resetCodeFields();
    // True when the focus moved back after a deletion.
    bool codeFieldDidChange(ui::TextField& codeField);
    void nextButtonTapped();
    void resendCodeButtonTapped();
    void cancelButtonTapped();

    void displayNoInternetAlert(const std::string& message) override;
    void displayCodeVerificationSucceeded() override;
    void displayRetrieveUserNameSuccess(const std::string& userName) override;
    void displayNewVerificationCode() override;
    void displayLoginSuccess() override;
    void displayLoginError(const std::string& message) override;
    void displayUpdateUserError(const std::string& message) override;
    void displayVerificationFailed(const std::string& message, const std::string& title) override;
    void retryUpdateUserButtonPressed();
    void dismissButtonPressed();
    void retryButtonPressed();
    void disableBottomButton();
    void enableBottomButton();
    // Every one of the six fields holds digits.
    bool codeIsComplete() const;
    void callSiteCatalystTaggingForReSendButton();
    void callSiteCatalystTaggingForTappingNextButton();
    void callSiteCatalystTaggingForCodeVerificationFailed();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;

    std::string className() const override { return "SignUpCodeVerificationViewController"; }

protected:
    SignUpCodeVerificationViewController();
    friend class platform::Factory;

private:
    void setup();
    // Hands the flow the opener set to the interactor, which decides by it.
    void passFlowToInteractor();
    // The field's place among the six, or -1.
    int indexOf(const ui::TextField& field) const;
    std::string forgotPasswordPageName() const;
    void setTitleNumber(const std::string& number);
    // Presents an error alert, also while the new-code banner is up.
    void showError(const std::shared_ptr<ui::AlertController>& alert);

    const std::string siteCatalystPageName;
    const std::string loginSiteCatalystPageName;
};
