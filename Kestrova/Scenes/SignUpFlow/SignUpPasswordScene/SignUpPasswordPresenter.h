#pragma once
// Passes the password step's outcomes to its screen unchanged: the account created, biometric login switched
// on (or the offer ending without it), the rule rows of the two inputs with the pair's validity, and an error
// text. Nothing reaches a screen that is gone. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/CustomMessage.h"

class SignUpPasswordDisplayLogic {
public:
    virtual ~SignUpPasswordDisplayLogic() = default;
    virtual void displaySignUpSuccess() = 0;
    virtual void displayBiometricSuccess() = 0;
    // The biometric check after Enable did not succeed (failed, cancelled or unavailable).
    virtual void displayBiometricFailure() = 0;
    virtual void displayMessages(const std::vector<CustomMessage>& newPasswordMessage,
                                 const std::vector<CustomMessage>& confirmationMessages, bool isPasswordValid) = 0;
    virtual void displayError(const std::string& message) = 0;
};

class SignUpPasswordPresentationLogic {
public:
    virtual ~SignUpPasswordPresentationLogic() = default;
    virtual void presentSignUpSuccess() = 0;
    virtual void presentBiometricSuccess() = 0;
    virtual void presentBiometricFailure() = 0;
    virtual void presentMessages(const std::vector<CustomMessage>& newPasswordMessage,
                                 const std::vector<CustomMessage>& confirmationMessages, bool isPasswordValid) = 0;
    virtual void presentError(const std::string& error) = 0;
};

class SignUpPasswordPresenter final : public SignUpPasswordPresentationLogic {
public:
    std::weak_ptr<SignUpPasswordDisplayLogic> viewController;

    void presentSignUpSuccess() override;
    void presentBiometricSuccess() override;
    void presentBiometricFailure() override;
    void presentMessages(const std::vector<CustomMessage>& newPasswordMessage,
                         const std::vector<CustomMessage>& confirmationMessages, bool isPasswordValid) override;
    void presentError(const std::string& error) override;
};
