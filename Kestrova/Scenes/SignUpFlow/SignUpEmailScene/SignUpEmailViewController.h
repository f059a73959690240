#pragma once
// The third sign-up step: the e-mail address the account is created with and whose mailbox is scanned later.
// The address is classified on every keystroke and Next is enabled only for a well-formed address at Gmail,
// Outlook or Hotmail; Next asks the service whether it is still free under the loading overlay. Wired in
// viewDidLoad, once its outlets exist. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailPresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailRouter.h"
#include "Kestrova/UI/CustomTextInputComponent/CustomTextInputComponentView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignUpEmailViewController final : public ui::ViewController,
                                        public SignUpEmailDisplayLogic,
                                        public CustomTextInputComponentViewDelegate {
public:
    static std::shared_ptr<SignUpEmailViewController> getInstance();
    static std::shared_ptr<SignUpEmailViewController> create();

    // Outlets.
    std::shared_ptr<ui::BarButtonItem> nextButton;
    std::shared_ptr<ui::Label> pageCountLabel;
    std::shared_ptr<ui::Label> infomationLabel;
    std::shared_ptr<CustomTextInputComponentView> emailTextInput;

    std::shared_ptr<SignUpEmailBusinessLogic> interactor;
    std::shared_ptr<SignUpEmailRoutingLogic> router;
    const std::string siteCatalystPageName;
    // Longest address the field takes (the limit of an address on the wire).
    static constexpr std::size_t maximumAddressLength = 254;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Display operations.
    void displayPasswordScene() override;
    void displayError(const std::string& title, const std::string& errorMessage) override;
    void displayCustomMessage(const CustomMessage& message) override;

    // The input's callbacks.
    void customTextInputDidChangeText(CustomTextInputComponentView& input) override;
    bool customTextInputShouldChangeCharactersIn(CustomTextInputComponentView& input, ui::TextRange range,
                                                 const std::string& replacementString) override;
    bool customTextInputShouldReturn(CustomTextInputComponentView& input) override;

    void nextButtonTapped();

    std::string className() const override { return "SignUpEmailViewController"; }

protected:
    SignUpEmailViewController();
    friend class platform::Factory;

private:
    void setup();
};
