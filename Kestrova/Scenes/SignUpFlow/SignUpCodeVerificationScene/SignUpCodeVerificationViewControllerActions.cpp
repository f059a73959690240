// The code screen's controls (Next, send a new code, cancel), the outcomes the presenter shows, the alert
// buttons' handlers and the analytics of the screen's actions. Every path that shows the loading overlay ends in
// one that hides it: an outcome, an alert, a route, or (where a flow has nothing to send) at once.

#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationViewController.h"

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
using Method = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
constexpr const char* incorrectCodeAction = "Incorrect Verification  Code";
}  // namespace

// What happens to the code depends on the flow: sign-up has the interactor verify it,
// forgot-password stores it and moves on, and forgot-user-name sends it together with the phone
// number. Any other flow falls through to the end, where the controls are restored.
void SignUpCodeVerificationViewController::nextButtonTapped() {
    // Next is enabled only by a complete code; one that went missing since (a new code clears the fields) is never
    // sent on or taken to the next step.
    if (!codeIsComplete()) {
        disableBottomButton();
        return;
    }
    passFlowToInteractor();
    dismissKeyboard(*this);
    // Next and resend are both off while the request runs, so a second tap cannot send the code
    // twice or ask for a new one meanwhile.
    disableBottomButton();
    LoadingIndicator::show();
    resendCodeButton->setEnabled(false);
    std::array<std::string, 6> digits;
    for (std::size_t index = 0; index < codeFields.size(); ++index) digits[index] = codeFields[index]->text();

    if (previousVC == ViewControllerType::signUp) {
        callSiteCatalystTaggingForTappingNextButton();
        if (interactor) interactor->verifyOtp(digits[0], digits[1], digits[2], digits[3], digits[4], digits[5]);
        return;
    }
    if (previousVC == ViewControllerType::forgotPassword) {
        SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "Next",
                                                    {{"prop12", forgotPasswordPageName()}, {"prop13", "Next"}});
        // Nothing is sent in this flow. The digits are joined in field order, so 1, 2, 3, 4, 5, 6
        // become "123456", and stored before the new-password screen is pushed.
        KestrovaManager::otpCode() = digits[0] + digits[1] + digits[2] + digits[3] + digits[4] + digits[5];
        if (router) router->navigateToChangePassword();
        LoadingIndicator::hide();
        return;
    }
    // Without a phone number there is nothing to look up, so this flow then takes the fallback
    // below.
    if (previousVC == ViewControllerType::forgotUsername && userMobileNumber) {
        if (interactor)
            interactor->retrieveUserName(userMobileNumber, digits[0], digits[1], digits[2], digits[3], digits[4],
                                         digits[5]);
        return;
    }
    // A flow with nothing to send here must not leave the person under the overlay with every control disabled.
    LoadingIndicator::hide();
    resendCodeButton->setEnabled(true);
    // The fields were not touched, so the code is still complete and Next comes back on.
    enableBottomButton();
}

// Resend is switched off at the first tap; the outcome methods for a new code, a lost connection
// and a failed verification switch it on again. The old digits stay in place until
// displayNewVerificationCode clears them.
void SignUpCodeVerificationViewController::resendCodeButtonTapped() {
    passFlowToInteractor();
    resendCodeButton->setEnabled(false);
    // Sent in every flow under the sign-up page name; forgot-password adds a second event under
    // its own.
    callSiteCatalystTaggingForReSendButton();
    if (previousVC == ViewControllerType::forgotPassword) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Method::trackSCActionContextData, "Send New Code",
            {{"prop12", forgotPasswordPageName()}, {"prop13", "Send New Code"}});
        if (!KestrovaManager::userNameInForgotPasswordFlow()) return;
        forgotPasswordRequestModel = ForgotPasswordRequest{*KestrovaManager::userNameInForgotPasswordFlow()};
        if (interactor) interactor->requestResendVerificationCode(*forgotPasswordRequestModel);
        return;
    }
    if (previousVC == ViewControllerType::forgotUsername) {
        if (userMobileNumber && interactor) interactor->resendCodeForForgotUserName(*userMobileNumber);
        return;
    }
    // Serves sign-up and any flow without a branch above. The interactor needs no argument here,
    // having received the flow at the top of this method.
    if (interactor) interactor->resendCode();
    codeFields[0]->becomeFirstResponder();
}

void SignUpCodeVerificationViewController::cancelButtonTapped() {
    auto stack = navigationController();
    if (!stack) return;
    // A presented flow closes as a whole; on a stack that nothing presented, dismissing does nothing, and the
    // arrow takes the user back a step instead of leaving them stuck.
    if (stack->presentingViewController()) stack->dismiss(true);
    else navigateToPreviousViewController(*this);
}

// Needs no hide call of its own, because showError takes the loading overlay down before it
// presents the alert.
void SignUpCodeVerificationViewController::displayNoInternetAlert(const std::string& message) {
    resendCodeButton->setEnabled(true);
    showError(createErrorAlert(message));
}

// For sign-up an accepted code is not the end: the login follows, and the overlay stays up until
// displayLoginSuccess or displayLoginError hides it.
void SignUpCodeVerificationViewController::displayCodeVerificationSucceeded() {
    if (previousVC == ViewControllerType::forgotPassword) {
        if (router) router->navigateToChangePassword();
        LoadingIndicator::hide();
        return;
    }
    // Queued rather than called directly, so the login below is started before the permission
    // request runs.
    platform::DispatchQueue::main().async([] { NotificationManager::requestPermission(); });
    if (interactor) interactor->loginUserWithoutLoginScreen();
}

void SignUpCodeVerificationViewController::displayRetrieveUserNameSuccess(const std::string& userName) {
    LoadingIndicator::hide();
    if (router) router->navigateToForgotUserNameViewController(userName);
}

void SignUpCodeVerificationViewController::displayNewVerificationCode() {
    resendCodeButton->setEnabled(true);
    // The old code's digits are gone, so Next waits for the new code, typed from the first field on.
    resetCodeFields();
    // resetCodeFields does not touch Next, so it has to be turned off separately.
    disableBottomButton();
    // The position is shared state of the banner, not an argument of show, so it must be set
    // first.
    InAppNotification::notificationYPosition() = 31.0;
    InAppNotification::show(InAppNotification::NotificationType::isCodeVerificationSuccess);
}

// Last step of sign-up, reached after the login that follows an accepted code. The overlay comes
// down even if there is no router to move on with.
void SignUpCodeVerificationViewController::displayLoginSuccess() {
    if (previousVC == ViewControllerType::forgotPassword) {
        if (router) router->navigateToChangePassword();
    } else if (router) {
        router->navigateToSignupSyncInboxScene();
    }
    LoadingIndicator::hide();
}

// Try Again repeats only the login, because the code was already accepted. Both handlers are bound
// weakly, so the alert does not keep the screen alive.
void SignUpCodeVerificationViewController::displayLoginError(const std::string& message) {
    auto alert = createGenericAlert(
        message, "", localizedString("QK_Cancel", "Cancel"), localizedString("QK_Retry", "Try Again"),
        platform::bindWeak(this, &SignUpCodeVerificationViewController::retryButtonPressed),
        platform::bindWeak(this, &SignUpCodeVerificationViewController::dismissButtonPressed));
    showError(alert);
}

// Differs from the login error in its retry, which repeats only the profile update, and in
// reporting a page view with an error tag first.
void SignUpCodeVerificationViewController::displayUpdateUserError(const std::string& message) {
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop29 = "KESTROVA:T:SomethingWentWrongWithOurSystem";
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCPageViewContextData, siteCatalystPageName, tags);
    auto alert = createGenericAlert(
        message, "", localizedString("QK_Cancel", "Cancel"), localizedString("QK_Retry", "Try Again"),
        platform::bindWeak(this, &SignUpCodeVerificationViewController::retryUpdateUserButtonPressed),
        platform::bindWeak(this, &SignUpCodeVerificationViewController::dismissButtonPressed));
    showError(alert);
}

void SignUpCodeVerificationViewController::displayVerificationFailed(const std::string& message,
                                                                     const std::string& title) {
    LoadingIndicator::hide();
    // Sent in every flow. The two recovery flows then add an event with their own tag, so a wrong
    // code there produces two events and one in sign-up produces a single event.
    callSiteCatalystTaggingForCodeVerificationFailed();
    if (previousVC == ViewControllerType::forgotUsername) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Method::trackSCActionContextData, incorrectCodeAction,
            {{"prop29", "KESTROVA:U:ForgotUserName-IncorrectVerificationCode"}});
    } else if (previousVC == ViewControllerType::forgotPassword) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Method::trackSCActionContextData, incorrectCodeAction,
            {{"prop29", "KESTROVA:U:ForgotPassword-IncorrectVerificationCode"}});
    }
    showError(createAlert(title, message));
    // Only resend comes back on. The refused digits stay in the fields, and Next returns when an
    // entry leaves all six filled again.
    resendCodeButton->setEnabled(true);
}

// Hides the overlay and presents the alert, clearing away another presented screen first if
// needed. The error outcomes all go through here, so none of them can leave the overlay up.
void SignUpCodeVerificationViewController::showError(const std::shared_ptr<ui::AlertController>& alert) {
    LoadingIndicator::hide();
    // Climbs to the outermost container, for example the navigation controller around this screen,
    // and checks what that one presents.
    std::shared_ptr<ui::ViewController> holder = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    while (holder->parent()) holder = holder->parent();
    // The new-code banner stays presented for seconds, and nothing else can be presented meanwhile: it gives way,
    // so the error still reaches the user.
    auto shown = holder->presentedViewController();
    // An alert that is already up is not dismissed; only another kind of presented screen is.
    if (shown && !std::dynamic_pointer_cast<ui::AlertController>(shown)) {
        auto weak = platform::weakSelf(this);
        // The alert is presented from the completion, once the dismissal is over. The closure owns
        // the alert so that it survives until then, but holds the screen weakly: if the screen is
        // gone by that time, the alert is dropped.
        holder->dismiss(false, [weak, alert] {
            if (auto self = weak.lock()) self->present(alert, true);
        });
        return;
    }
    present(alert, true);
}

// Goes back to the login step and not to verifyOtp, so the code is not sent a second time.
void SignUpCodeVerificationViewController::retryButtonPressed() {
    if (interactor) interactor->loginUserWithoutLoginScreen();
}

void SignUpCodeVerificationViewController::retryUpdateUserButtonPressed() {
    if (interactor) interactor->updateUser();
}

// Cancel in the login and update alerts. The digits are still in the fields, so a complete code
// makes Next available again.
void SignUpCodeVerificationViewController::dismissButtonPressed() {
    dismiss(true);
    enableBottomButton();
}

void SignUpCodeVerificationViewController::callSiteCatalystTaggingForReSendButton() {
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "Send new Code",
                                                {{"prop12", siteCatalystPageName}, {"prop13", "Send new Code"}});
}

// Used only by the sign-up branch of nextButtonTapped. Forgot-password sends its Next event under
// its own page name, and forgot-user-name sends none.
void SignUpCodeVerificationViewController::callSiteCatalystTaggingForTappingNextButton() {
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "Next",
                                                {{"prop12", siteCatalystPageName}, {"prop13", "Next"}});
}

// The tag names sign-up, but displayVerificationFailed sends it whatever the flow, so its count
// covers the recovery flows as well.
void SignUpCodeVerificationViewController::callSiteCatalystTaggingForCodeVerificationFailed() {
    SiteCatalystTaggingHelper::callAdobeTracker(
        Method::trackSCActionContextData, "VerificationCodeInvalid",
        {{"prop29", "KESTROVA:U:SignUp-VerifyIdentity-VerificationCodeInvalid"}});
}
