/*
 * Passes outcomes to the screen through a weak pointer locked on each call. The flag
 * isDisplayingErrorState links the three row methods: valid clears it, invalid sets it, and the
 * default row is shown only while it is clear.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailPresenter.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"

void SignUpEmailPresenter::presentPasswordScene() {
    if (auto screen = viewController.lock()) screen->displayPasswordScene();
}

void SignUpEmailPresenter::presentErrorMessage(const std::string& message) {
    if (auto screen = viewController.lock()) screen->displayError(message, "");
}

void SignUpEmailPresenter::presentDuplicateEmailErrorMessage(const std::string& message) {
    if (auto screen = viewController.lock())
        screen->displayError(message, localizedString("QK_Sign_Up_Email_Use_a_different_email_address_error",
                                                      "Please enter a different email."));
}

void SignUpEmailPresenter::presentValidEmail() {
    isDisplayingErrorState = false;
    presentMessage(CustomMessage::MessageType::success);
}

void SignUpEmailPresenter::presentInvalidEmailMessage() {
    isDisplayingErrorState = true;
    presentMessage(CustomMessage::MessageType::failure);
}

void SignUpEmailPresenter::presentDefaultMessage() {
    // Invalid, then default, then valid: the failure row stays through the second call and the
    // success row replaces it. Since no message is sent in between, the screen's Next button keeps
    // its state too.
    if (!isDisplayingErrorState) presentMessage(CustomMessage::MessageType::requirement);
}

void SignUpEmailPresenter::presentMessage(CustomMessage::MessageType messageType) {
    if (auto screen = viewController.lock())
        screen->displayCustomMessage(CustomMessage(
            localizedString("QK_Sign_Up_Email_Message", "Use a Gmail, Hotmail or Outlook email address"), messageType));
}
