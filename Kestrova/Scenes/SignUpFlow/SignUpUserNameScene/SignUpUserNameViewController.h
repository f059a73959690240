#pragma once
// The second sign-up step: the user chooses a user name. The screen greets the user by the first name, shows
// under the input which user-name rules the typed text meets, and carries the agreement text with its links to
// the terms and the privacy policy. Next asks the service whether the lower-cased name is free; a taken name
// turns the input red under an alert. Scrolls its content clear of the keyboard. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNamePresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameRouter.h"
#include "Kestrova/UI/CustomTextInputComponent/CustomTextInputComponentView.h"
#include "Kestrova/UI/SignUpUserNameRouteInput.h"
#include "Platform/Core/Factory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignUpUserNameViewController final : public ui::ViewController,
                                           public SignUpUserNameDisplayLogic,
                                           public CustomTextInputComponentViewDelegate,
                                           public SignUpUserNameRouteInput {
public:
    static std::shared_ptr<SignUpUserNameViewController> getInstance();
    static std::shared_ptr<SignUpUserNameViewController> create();

    // Outlets.
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ScrollView> backgroundScrollView;
    std::shared_ptr<CustomTextInputComponentView> customUserNameTextView;
    std::shared_ptr<ui::Label> termsAndConditionsLabel;

    std::shared_ptr<SignUpUserNameBusinessLogic> interactor;
    std::shared_ptr<SignUpUserNameRouter> router;
    ComplexityChecker::Rules rules;
    const std::string siteCatalystPageName;
    // The keyboard's height at its last appearance; kept when it hides.
    double keyboardHeight = 0;
    // Handed over by the full-name step before the view loads.
    std::string firstName;
    void setFirstName(const std::string& name) override { firstName = name; }
    std::shared_ptr<ui::BarButtonItem> rightBarButton();

    static ui::Color linkBlue();
    static ui::Color placeholderGrey();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Display operations.
    void displaySignUpEmailScreen() override;
    void displayInlineUserNameError(const std::string& message) override;
    void displayError(const std::string& message) override;
    void displayListOf(const std::vector<CustomMessage>& messages, bool isAcceptButtonEnabled,
                       const std::string& text) override;

    // The input's callbacks.
    void customTextInputDidChangeText(CustomTextInputComponentView& input) override;
    void customTextFieldDidEndEditing(CustomTextInputComponentView& input) override;
    bool customTextInputShouldReturn(CustomTextInputComponentView& input) override;

    // Actions.
    void acceptButtonTapped();
    void handleTapGesture(ui::GestureRecognizer& gesture);
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    void scrollIfNeeded();

    std::string className() const override { return "SignUpUserNameViewController"; }

protected:
    SignUpUserNameViewController();
    friend class platform::Factory;

private:
    void setup();
    void setupUI();
    void setAttributesForTAndCButton();
    void addTapGestureForTopButton();
    void setKeyboardNotifications();
    void showPlaceholder(ui::TextField& field);
    void setNextEnabled(bool enabled);

    std::shared_ptr<ui::BarButtonItem> rightBarButton_;
    std::vector<platform::NotificationToken> keyboardObservers_;
};
