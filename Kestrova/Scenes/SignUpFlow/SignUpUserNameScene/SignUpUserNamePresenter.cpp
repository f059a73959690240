/*
 * Forwards each outcome to the screen at once, keeping no state of its own. Locking the weak
 * pointer keeps the screen alive until the call returns.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNamePresenter.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"

void SignUpUserNamePresenter::presentInlineUserNameError(const std::string& message) {
    if (auto screen = viewController.lock()) screen->displayInlineUserNameError(localizedString(message, "Error"));
}

void SignUpUserNamePresenter::presentSignUpEmailScreen() {
    if (auto screen = viewController.lock()) screen->displaySignUpEmailScreen();
}

void SignUpUserNamePresenter::presentErrorMessage(const std::string& message) {
    // Shown exactly as received, without the string-table lookup that the inline error goes
    // through.
    if (auto screen = viewController.lock()) screen->displayError(message);
}

void SignUpUserNamePresenter::presentMessageList(const std::vector<CustomMessage>& messages, bool isNextButtonEnabled,
                                                 const std::string& text) {
    if (auto screen = viewController.lock()) screen->displayListOf(messages, isNextButtonEnabled, text);
}
