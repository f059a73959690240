#pragma once
// Turns the e-mail step's outcomes into the one message row under the input (the same text, by status: met,
// broken or still to meet), the move on to the password step, or an alert. A broken row stays, through
// incomplete addresses, until the address is valid again. Nothing reaches a screen that is gone. Main thread.

#include <memory>
#include <string>

#include "Kestrova/Core/ComplexityChecker/CustomMessage.h"

class SignUpEmailDisplayLogic {
public:
    virtual ~SignUpEmailDisplayLogic() = default;
    virtual void displayPasswordScene() = 0;
    virtual void displayError(const std::string& title, const std::string& errorMessage) = 0;
    virtual void displayCustomMessage(const CustomMessage& message) = 0;
};

class SignUpEmailPresentationLogic {
public:
    virtual ~SignUpEmailPresentationLogic() = default;
    virtual void presentPasswordScene() = 0;
    virtual void presentErrorMessage(const std::string& message) = 0;
    virtual void presentDuplicateEmailErrorMessage(const std::string& message) = 0;
    virtual void presentValidEmail() = 0;
    virtual void presentInvalidEmailMessage() = 0;
    virtual void presentDefaultMessage() = 0;
};

class SignUpEmailPresenter final : public SignUpEmailPresentationLogic {
public:
    bool isDisplayingErrorState = false;
    std::weak_ptr<SignUpEmailDisplayLogic> viewController;

    void presentPasswordScene() override;
    void presentErrorMessage(const std::string& message) override;
    void presentDuplicateEmailErrorMessage(const std::string& message) override;
    void presentValidEmail() override;
    void presentInvalidEmailMessage() override;
    void presentDefaultMessage() override;

private:
    void presentMessage(CustomMessage::MessageType messageType);
};
