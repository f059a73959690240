/*
 * Sorts an address by format first and by provider second, then tells the presenter which of three
 * outcomes to show. Each path ends in one presenter call.
 */
#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailSceneInteractor.h"

#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Validator.h"

void AdditionalEmailSceneInteractor::validateEmail(const std::string& email) {
    // Without a presenter nothing is recorded either.
    if (!presenter) return;
    switch (Validator::checkEmailIsValid(email)) {
    case Validator::EmailValidateStatus::validEmail: {
        auto provider = Utils::getEmailProvider(email);
        // Kept even when the provider turns out to be unsupported; a badly formed address leaves
        // the earlier value in place.
        emailProvider = provider;
        if (provider == EmailProvider::invalidEmail) {
            presenter->presentUnsupportedEmail();
            return;
        }
        ConnectedEmail mailbox(email);
        mailbox.emailProviderModel.emailProvider = provider;
        mailbox.emailProviderModel.emailId = email;
        // The session gets the mailbox before the presenter is called, so the next screen can
        // already find it.
        KestrovaManager::connectedEmail() = std::move(mailbox);
        presenter->presentSignupSyncInboxScene();
        return;
    }
    case Validator::EmailValidateStatus::invalidDomain: presenter->presentUnsupportedEmail(); return;
    case Validator::EmailValidateStatus::invalidFormat:
    case Validator::EmailValidateStatus::notValid:
        presenter->presentInlineEmailError(
            localizedString("QK_EmailField_ErrorMessage", "Email is not in the correct format."));
        return;
    }
}
