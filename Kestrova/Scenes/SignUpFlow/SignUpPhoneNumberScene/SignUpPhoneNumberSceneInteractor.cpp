/*
 * Turns the typed phone number into one of two service calls and sorts each reply into one
 * presenter call. Enrolment first writes the number to the shared sign-up record, from which a
 * later resend takes it; the forgot-user-name path leaves that record alone. A connection failure
 * is shown by its own text as the title, with an empty message.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneInteractor.h"

#include "Kestrova/Scenes/SignUpFlow/SignUpCodeVerificationScene/SignUpCodeVerificationInteractor.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"

// Made on first use unless setWorker supplied one earlier, then kept for later calls.
std::shared_ptr<SignUpPhoneNumberSceneWorker> SignUpPhoneNumberSceneInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<SignUpPhoneNumberSceneWorker>();
    return worker_;
}

void SignUpPhoneNumberSceneInteractor::enrollPhoneNumber(const std::string& phoneNumber) {
    auto record = KestrovaManager::registrationWSModel();
    if (!record || !record->userName) return;
    // The record and the session user keep the number as it was passed in, for instance
    // 555-123-4567; the request gets the formatted one.
    record->mobileNumber = phoneNumber;
    auto wire = record->getFormattedMobileNumber(phoneNumber);
    if (KestrovaManager::user()) KestrovaManager::user()->phoneNumber = phoneNumber;
    // The strong reference keeps the interactor alive until the reply arrives; the presenter may
    // be unset by then, hence the check inside the callback.
    auto self = platform::strongSelf(this);
    worker()->enrollPhone(*record->userName, wire, [self](std::optional<platform::Error> error) {
        if (!self->presenter) return;
        if (!error) {
            self->presenter->presentNextScene();
        } else if (SignUpCodeVerificationInteractor::isConnectionError(*error)) {
            self->presenter->presentPopUpError("", error->localizedDescription);
        } else {
            self->presenter->presentPopUpError(localizedString("QK_Messaging_AGEP4092_Description"),
                                               error->localizedDescription);
            SiteCatalystTaggingHelper::callAdobeTracker(
                SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData,
                localizedString("QK_Messaging_AGEP4092"),
                {{"prop29", "KESTROVA:U:SignUp-PhoneNumber-NumberAlreadyRegistered"}});
        }
    });
}

void SignUpPhoneNumberSceneInteractor::forgotUserName(const std::string& phoneNumber) {
    auto self = platform::strongSelf(this);
    worker()->forgotUserName(
        Utils::getFormattedMobileNumber(phoneNumber),
        [self, phoneNumber](std::optional<std::string> description, std::optional<platform::Error> error) {
            if (!self->presenter) return;
            if (error) {
                if (SignUpCodeVerificationInteractor::isConnectionError(*error)) {
                    self->presenter->presentPopUpError("", error->localizedDescription);
                } else if (error->localizedDescription == localizedString("QK_Forgot_UserName_4291_Description")) {
                    // The attempt limit is recognised by comparing the error's text with a
                    // localized string, so the two must match exactly.
                    self->presenter->presentForgotUserNameMaxAttempts();
                } else {
                    self->presenter->presentPopUpError(localizedString("QK_Messaging_AGEP4092_Description"),
                                                       error->localizedDescription);
                }
            } else if (description && *description == localizedString("QK_No_Account_Error")) {
                // An unknown number arrives without an error and is told by its description; any
                // other description, or none, counts as success.
                self->presenter->presentPopUpError(localizedString("QK_No_Account_Error_Message"), "Account Not Found");
            } else {
                self->presenter->presentForgotUserNameSuccess(phoneNumber);
            }
        });
}
