#pragma once
// Hands the user-name step's outcomes to its screen: the rule rows with Next's state, the move on to the e-mail
// step, a taken name and any other failure. Nothing reaches a screen that is gone. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/CustomMessage.h"

class SignUpUserNameDisplayLogic {
public:
    virtual ~SignUpUserNameDisplayLogic() = default;
    virtual void displaySignUpEmailScreen() = 0;
    virtual void displayInlineUserNameError(const std::string& message) = 0;
    virtual void displayError(const std::string& message) = 0;
    // `text` is the text the rows were built for.
    virtual void displayListOf(const std::vector<CustomMessage>& messages, bool isAcceptButtonEnabled,
                               const std::string& text) = 0;
};

class SignUpUserNamePresentationLogic {
public:
    virtual ~SignUpUserNamePresentationLogic() = default;
    virtual void presentInlineUserNameError(const std::string& message) = 0;
    virtual void presentSignUpEmailScreen() = 0;
    virtual void presentErrorMessage(const std::string& message) = 0;
    virtual void presentMessageList(const std::vector<CustomMessage>& messages, bool isNextButtonEnabled,
                                    const std::string& text) = 0;
};

class SignUpUserNamePresenter final : public SignUpUserNamePresentationLogic {
public:
    std::weak_ptr<SignUpUserNameDisplayLogic> viewController;

    // The message goes through the string table once more: a key shows its text, other text shows unchanged.
    void presentInlineUserNameError(const std::string& message) override;
    void presentSignUpEmailScreen() override;
    void presentErrorMessage(const std::string& message) override;
    void presentMessageList(const std::vector<CustomMessage>& messages, bool isNextButtonEnabled,
                            const std::string& text) override;
};
