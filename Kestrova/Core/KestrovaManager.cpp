#include "Kestrova/Core/KestrovaManager.h"

#include "Kestrova/Core/PasswordRecoveryValues.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Text/Text.h"

namespace {
// A secret is overwritten before it is let go, so the old text does not linger in the record's buffer.
void wipe(std::string& secret) {
    secret.assign(secret.size(), '\0');
    secret.clear();
}

void wipe(std::optional<std::string>& secret) {
    if (secret) wipe(*secret);
    secret.reset();
}
}  // namespace

void KestrovaManager::cleanAllValues() {
    isLoggedIn = false;
    lastLoginDate.reset();
    wipe(scanId);
    if (user) wipe(user->password);
    if (connectedEmail) wipe(connectedEmail->emailProviderModel.password);
    if (emailProviderModel) wipe(emailProviderModel->password);
    if (registrationWSModel) wipe(registrationWSModel->password);
    user.reset();
    connectedEmail.reset();
    emailProviderModel.reset();
    registrationWSModel.reset();
    // The signed-in user's password serves nobody once the session is over.
    wipe(currentPassword);
    if (accountScanTimesDict) accountScanTimesDict->clear();
    clearPasswordRecoveryValues();
    UserKeychainStorageWorker::clearAccessToken();
}

void clearPasswordRecoveryValues() {
    // Left present and empty, as the recovery screens expect after a sign-out. The user name of a forgot-password
    // request goes too: a later session must not ask for a code for that account.
    for (auto* value : {&KestrovaManager::userNameInForgotPasswordFlow, &KestrovaManager::newPasswordInForgotPasswordFlow,
                        &KestrovaManager::otpCode, &KestrovaManager::maskedUserPhoneNumberInForgotPasswordFlow,
                        &KestrovaManager::forgotPasswordUserName}) {
        if (*value) wipe(**value);
        *value = std::string();
    }
}

bool KestrovaManager::isLongRunningScanEmailProvider() {
    if (!user || !user->emailProviderModel.emailId) return false;
    return platform::text::lowercased(*user->emailProviderModel.emailId).ends_with(longRunningScanMailDomain);
}

namespace testing {
void resetKestrovaManager() {
    KestrovaManager::user.reset();
    KestrovaManager::connectedEmail.reset();
    KestrovaManager::registrationWSModel.reset();
    KestrovaManager::forgotPasswordUserName.reset();
    KestrovaManager::maskedUserPhoneNumberInForgotPasswordFlow.reset();
    KestrovaManager::userNameInForgotPasswordFlow.reset();
    KestrovaManager::newPasswordInForgotPasswordFlow.reset();
    KestrovaManager::otpCode.reset();
    KestrovaManager::currentPassword.reset();
    KestrovaManager::scanId.reset();
    KestrovaManager::isLoggedIn = false;
    KestrovaManager::lastLoginDate.reset();
    KestrovaManager::accountScanTimesDict.reset();
    KestrovaManager::emailProviderModel.reset();
    KestrovaManager::longRunningScanMailDomain = "yahoo.com";
}
}  // namespace testing
