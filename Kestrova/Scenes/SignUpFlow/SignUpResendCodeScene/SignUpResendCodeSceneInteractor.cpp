/*
 * Enrols the recorded phone number once more and reports the result as a new code, a pop-up or a
 * plain error; its input comes from the shared sign-up record, not from its screen.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeSceneInteractor.h"

#include "Kestrova/Core/KestrovaManager.h"

void SignUpResendCodeSceneInteractor::resendCode() {
    auto record = KestrovaManager::registrationWSModel();
    if (!record || !record->userName || !record->mobileNumber) return;
    // Keeps the interactor alive until the reply arrives.
    auto self = platform::strongSelf(this);
    verificationWorker->enrollPhone(*record->userName, record->getFormattedMobileNumber(*record->mobileNumber),
                                    [self](std::optional<platform::Error> error) {
                                        if (!self->presenter) return;
                                        if (!error) {
                                            self->presenter->presentNewVerificationCode();
                                        } else if (error->code == static_cast<int>(MessagingError::fatal)) {
                                            // Only a fatal messaging error takes the pop-up route;
                                            // other failures go through presentError.
                                            self->presenter->presentPopUpError(error->localizedDescription);
                                        } else {
                                            self->presenter->presentError(error->localizedDescription);
                                        }
                                    });
}
