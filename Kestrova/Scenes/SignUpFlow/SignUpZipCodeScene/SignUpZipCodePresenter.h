/*
 * Splits the outcomes of a ZIP-code check between two interfaces: the presentation side receives a
 * result, and the display side, implemented by the screen, shows it.
 */
#pragma once
// Hands each ZIP-code outcome to the screen unchanged; nothing reaches a screen that is gone. Main thread only.

#include <memory>
#include <string>

class SignUpZipCodeDisplayLogic {
public:
    virtual ~SignUpZipCodeDisplayLogic() = default;
    virtual void displayZipCodeError() = 0;
    virtual void displayValidZip() = 0;
    virtual void displayValidationSuccess() = 0;
    virtual void displayNoInternetError(const std::string& message) = 0;
};

class SignUpZipCodePresentationLogic {
public:
    virtual ~SignUpZipCodePresentationLogic() = default;
    virtual void presentZipCodeError() = 0;
    virtual void presentZipCodeisValid() = 0;
    virtual void presentValidationSuccess() = 0;
    virtual void presentNoInternetError(const std::string& errorMessage) = 0;
};

class SignUpZipCodePresenter final : public SignUpZipCodePresentationLogic {
public:
    // Held weakly, so the presenter never keeps the screen alive. It must be set before the first
    // outcome, or that outcome is lost without a sign.
    std::weak_ptr<SignUpZipCodeDisplayLogic> viewController;

    void presentZipCodeError() override;
    void presentZipCodeisValid() override;
    void presentValidationSuccess() override;
    void presentNoInternetError(const std::string& errorMessage) override;
};
