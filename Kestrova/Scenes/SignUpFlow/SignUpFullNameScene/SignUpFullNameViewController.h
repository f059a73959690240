#pragma once
// The first sign-up step: a first and a last name, filtered keystroke by keystroke, each field with a header
// and a separator line that turn blue while it is edited, white once it holds a name and grey again when it is
// left empty. Next hands both names to the interactor under the loading overlay; the user-name step follows,
// or an error alert leaves the names in place for another try. A link leads to the login screen. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameModels.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNamePresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignUpFullNameViewController final : public ui::ViewController,
                                           public SignUpFullNameDisplayLogic,
                                           public ui::TextFieldDelegate {
public:
    static std::shared_ptr<SignUpFullNameViewController> getInstance();
    static std::shared_ptr<SignUpFullNameViewController> create();

    // Outlets.
    std::shared_ptr<ui::Label> screenTitleLabel;
    std::shared_ptr<ui::Label> firstNameLabel;
    std::shared_ptr<ui::TextField> firstNameField;
    std::shared_ptr<ui::ImageView> firstNameLine;
    std::shared_ptr<ui::Label> lastNameLabel;
    std::shared_ptr<ui::TextField> lastNameField;
    std::shared_ptr<ui::ImageView> lastNameLine;
    std::shared_ptr<ui::BarButtonItem> nextButton;
    std::shared_ptr<ui::ScrollView> backgroundScrollView;
    std::shared_ptr<ui::LayoutConstraint> alreadyHaveAnAccountTopConstraint;
    std::shared_ptr<ui::Button> goToLoginButton;

    static constexpr double scrollOffsetFactorSE = 6.0;
    static constexpr double scrollInsetFactorSE = 24.0;
    static constexpr double alreadyHaveAnAccountTopConstraintConstant = 20.0;
    // Seconds after a keystroke before Next follows the two fields.
    static constexpr double nextCheckDelay = 0.1;
    const std::string siteCatalystPageName;

    std::shared_ptr<SignUpFullNameBusinessLogic> interactor;
    std::shared_ptr<SignUpFullNameRoutingLogic> router;
    std::optional<SignUpFullNameModel> signUpFullNameModel;

    static ui::Color activeBlue();
    static ui::Color idleGrey();
    static ui::Color completedWhite();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Display operations.
    void displayEmailScene() override;
    void displayErrorMessage(const std::optional<platform::Error>& error) override;

    // Actions.
    void nextButtonTapped();
    void alreadyHaveAnAccountButtonTapped();
    void nextButtonAction();

    // Text-field delegate of both fields.
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    void makeHeaderAndSeparatorBlueOnActiveTextField(int tag);
    void makeHeaderAndSeparatorWhiteOnCompletedTextField(int tag);
    // Stores a value into the model by its localized key ("QK_First_Name", "QK_Last_Name").
    void passTextFieldValue(const std::string& value, const std::string& key);

    std::string className() const override { return "SignUpFullNameViewController"; }

protected:
    SignUpFullNameViewController();
    friend class platform::Factory;

private:
    void setup();
    void setupUI();
    void setKeyboardNotifications();
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    void keyboardScrollOffset(double offset);
    void showPlaceholder(int tag);
    void setNextEnabled(bool enabled);
    ui::TextField& field(int tag) const { return tag == 0 ? *firstNameField : *lastNameField; }
    ui::Label& header(int tag) const { return tag == 0 ? *firstNameLabel : *lastNameLabel; }
    ui::ImageView& line(int tag) const { return tag == 0 ? *firstNameLine : *lastNameLine; }

    std::vector<platform::NotificationToken> keyboardObservers_;
};
