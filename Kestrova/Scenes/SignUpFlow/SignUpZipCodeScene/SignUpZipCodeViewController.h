#pragma once
// The fifth sign-up step: a five-digit ZIP code, checked by geocoding as soon as the fifth digit is typed and
// again on Next, which records the code and its state and opens the phone-number step. Also where a user whose
// sign-up was never finished resumes it from the login screen. No way back. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeModel.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodePresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeRouter.h"
#include "Kestrova/UI/CustomTextInputComponent/CustomTextInputComponentView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignUpZipCodeViewController final : public ui::ViewController,
                                          public SignUpZipCodeDisplayLogic,
                                          public CustomTextInputComponentViewDelegate {
public:
    static std::shared_ptr<SignUpZipCodeViewController> getInstance();
    static std::shared_ptr<SignUpZipCodeViewController> create();

    std::shared_ptr<CustomTextInputComponentView> zipCodeInputComp;
    std::shared_ptr<SignUpZipCodeBusinessLogic> interactor;
    std::shared_ptr<SignUpZipCodeRouter> router;
    std::shared_ptr<SignUpZipCodeModel> signUpZipCodeModel;
    const std::string validationText;
    // True from the first five-digit entry sent for checking on.
    bool labelShown = false;
    const std::string siteCatalystPageName;
    static constexpr std::size_t zipCodeLength = 5;

    std::shared_ptr<ui::BarButtonItem> rightBarButton();
    CustomMessage messageSuccess() const;
    CustomMessage messageFail() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Display operations.
    void displayZipCodeError() override;
    void displayValidZip() override;
    void displayValidationSuccess() override;
    void displayNoInternetError(const std::string& message) override;

    // The input's callbacks.
    void customTextInputDidChangeText(CustomTextInputComponentView& input) override;
    bool customTextInputShouldChangeCharactersIn(CustomTextInputComponentView& input, ui::TextRange range,
                                                 const std::string& replacementString) override;

    void nextButtonTapped();
    void getUserZipCode(const std::string& zipCode);
    void updateComponentUI(const std::string& zipcode);

    std::string className() const override { return "SignUpZipCodeViewController"; }

protected:
    SignUpZipCodeViewController();
    friend class platform::Factory;

private:
    void setup();
    void setNavBar();
    void setZipCodeInputComp();
    void setNextEnabled(bool enabled);

    std::shared_ptr<ui::BarButtonItem> rightBarButton_;
};
