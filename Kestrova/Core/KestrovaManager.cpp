#include "Kestrova/Core/KestrovaManager.h"

#include "Kestrova/Core/PasswordRecoveryValues.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Text/Text.h"

void KestrovaManager::cleanAllValues() {
    Session::beginNext();
    UserKeychainStorageWorker::clearAccessToken();
}

void clearPasswordRecoveryValues() {
    // Left present and empty, as the recovery screens expect after a sign-out. The user name of a forgot-password
    // request goes too: a later session must not ask for a code for that account.
    for (auto* value :
         {&KestrovaManager::userNameInForgotPasswordFlow(), &KestrovaManager::newPasswordInForgotPasswordFlow(),
          &KestrovaManager::otpCode(), &KestrovaManager::maskedUserPhoneNumberInForgotPasswordFlow(),
          &KestrovaManager::forgotPasswordUserName()}) {
        if (*value) {
            value->value().assign(value->value().size(), '\0');
            value->value().clear();
        }
        *value = std::string();
    }
}

bool KestrovaManager::isLongRunningScanEmailProvider() {
    const auto& session = user();
    if (!session || !session->emailProviderModel.emailId) return false;
    return platform::text::lowercased(*session->emailProviderModel.emailId).ends_with(longRunningScanMailDomain());
}
