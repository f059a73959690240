/*
 * Runs the two checks on the typed address and reports through the presenter. The per-keystroke
 * one maps the validator's status to a message row; the availability one goes through the worker,
 * which is created on first use unless one was set before, and its answer decides between the
 * password step and an alert. The callback holds the presenter weakly and the lower-case address
 * by value, so it touches neither the interactor nor a presenter that is gone.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailInteractor.h"

#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Text/Text.h"

std::shared_ptr<SignUpEmailWorker> SignUpEmailInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<SignUpEmailWorker>();
    return worker_;
}

std::string SignUpEmailInteractor::normalisedAddress(const std::string& typed) {
    return platform::text::lowercased(typed);
}

void SignUpEmailInteractor::validateEmail(const std::string& email) {
    if (!presenter) return;
    switch (Validator::checkEmailIsValid(email)) {
    case Validator::EmailValidateStatus::validEmail: presenter->presentValidEmail(); break;
    case Validator::EmailValidateStatus::invalidDomain:
    case Validator::EmailValidateStatus::invalidFormat: presenter->presentInvalidEmailMessage(); break;
    // Unlike the two invalid statuses, this one goes to the default message, which leaves a
    // failure row standing.
    case Validator::EmailValidateStatus::notValid: presenter->presentDefaultMessage(); break;
    }
}

void SignUpEmailInteractor::checkEmailAvailability(const std::string& emailString) {
    auto address = normalisedAddress(emailString);
    std::weak_ptr<SignUpEmailPresentationLogic> weakPresenter = presenter;
    worker()->checkEmailAvailability(
        address, [weakPresenter, address](std::optional<bool> isFree, std::optional<platform::Error> error) {
            auto presenter = weakPresenter.lock();
            if (isFree == true) {
                // Both copies are written before the move to the password step, and even when the
                // presenter is gone.
                if (KestrovaManager::registrationWSModel()) KestrovaManager::registrationWSModel()->email = address;
                if (KestrovaManager::user()) KestrovaManager::user()->setEmail(address);
                if (presenter) presenter->presentPasswordScene();
                return;
            }
            if (isFree || !error || !presenter) return;
            if (error->code == rawValue(MessagingError::notAvailable)) {
                presenter->presentDuplicateEmailErrorMessage(error->localizedDescription);
                SiteCatalystTaggingHelper::callAdobeTracker(
                    SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData,
                    "Email Already Registered", {{"prop29", "KESTROVA:U:SignUp-Email-EmailAlreadyRegistered"}});
            } else {
                presenter->presentErrorMessage(error->localizedDescription);
            }
        });
}
