/*
 * Runs the biometric check in two stages and keeps the timed lock-out of the login. A prompt
 * request first reports the biometry found, in the caller's own turn, and then reports the result
 * of the evaluation through the same closure, so a closure must expect two calls. The opt-in flag
 * and the lock stamp live in user defaults and so outlast the process. The lock is a single time
 * value that is compared with the clock whenever it is asked for; no timer clears it.
 */
#include "Kestrova/Core/LocalAuthManager.h"

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Time/Date.h"

LocalAuthManager::LocalAuthManager() : context(platform::LocalAuthContext::create()) {}

LocalAuthManager& LocalAuthManager::shared() {
    // Created on first use and not deleted, so references to it stay valid until the process ends,
    // static destruction included.
    static LocalAuthManager* manager = new LocalAuthManager();
    return *manager;
}

bool LocalAuthManager::isEnabledInUserDefaults() const {
    return platform::UserDefaults::standard().boolForKey(LOCAL_AUTH_ENABLED_KEY);
}

bool LocalAuthManager::localAuthAvailable() { return context && context->canEvaluatePolicy(); }

void LocalAuthManager::updateUserDefaults(bool isLocalAuthEnabled) {
    platform::UserDefaults::standard().set(isLocalAuthEnabled, LOCAL_AUTH_ENABLED_KEY);
}

LocalAuthManager::BiometricType LocalAuthManager::biometricType() const {
    // The type is read from a new context, so the shared context member plays no part in the
    // answer.
    auto fresh = platform::LocalAuthContext::create();
    // Asking is what makes the context find out its biometry; the answer itself does not matter here.
    fresh->canEvaluatePolicy();
    switch (fresh->biometryType()) {
    case platform::LABiometryType::touchID: return BiometricType::touch;
    case platform::LABiometryType::faceID: return BiometricType::face;
    case platform::LABiometryType::none: break;
    }
    return BiometricType::none;
}

void LocalAuthManager::promptLocalAuth(std::function<void(LocalAuthResponse)> closure) {
    auto fresh = platform::LocalAuthContext::create();
    if (!fresh->canEvaluatePolicy()) {
        // Queued even though the answer is already known, so this outcome also arrives on the main
        // queue after promptLocalAuth has returned.
        platform::DispatchQueue::main().async([closure] { closure(LocalAuthResponse::authError); });
        return;
    }
    std::string reason = "Unlock device";
    switch (fresh->biometryType()) {
    case platform::LABiometryType::faceID:
        reason = "Unlock using Face ID";
        platform::consoleLine("FaceId support");
        closure(LocalAuthResponse::faceIDSupport);
        break;
    case platform::LABiometryType::touchID:
        reason = "Unlock using Touch ID";
        closure(LocalAuthResponse::touchIDSupport);
        break;
    case platform::LABiometryType::none:
        platform::consoleLine("No Biometric support");
        closure(LocalAuthResponse::unsupported);
        break;
    }
    // The system prompt about to appear must not bring up the privacy cover.
    GlobalVariables::isUserPromptPresent() = true;
    // The context answers on the main queue; it is kept alive until it has.
    fresh->evaluatePolicy(reason, [fresh, closure](bool success, std::optional<platform::Error> error) {
        // The error is looked at before the success flag, so authFailure is left for a refusal
        // that comes without an error.
        if (error) {
            platform::consoleLine("Local Auth Error - " + error->localizedDescription);
            closure(LocalAuthResponse::authError);
        } else if (success) {
            platform::consoleLine("LocalAuth success");
            closure(LocalAuthResponse::authSuccess);
        } else {
            platform::consoleLine("LocalAuth failure");
            closure(LocalAuthResponse::authFailure);
        }
    });
}

// The two support reports, the success and the plain failure fall to the default and have no text.
std::optional<std::string> message(LocalAuthManager::LocalAuthResponse response) {
    switch (response) {
    case LocalAuthManager::LocalAuthResponse::unsupported: return localizedString("QK_Local_Auth_Device_Unsupported");
    case LocalAuthManager::LocalAuthResponse::authError: return localizedString("QK_Local_Auth_Error");
    default: return std::nullopt;
    }
}

bool LoginManager::isAccountLocked() {
    double stamp = UserDefaultsHelper::getAccountLockedTimestamp();
    double now = platform::Date::now().timeIntervalSince1970();
    // A stamp of 0 means no lock. With a stamp of 10000 the account is locked at 11799 (1799
    // seconds passed) and open again at 11800, because the comparison is strict.
    return stamp > 0 && now - stamp < lockWindowSeconds;
}

void LoginManager::lockAccount() {
    UserDefaultsHelper::setAccountLockedTimestamp(platform::Date::now().timeIntervalSince1970());
}

// Writes the 0 that isAccountLocked reads as no lock.
void LoginManager::unlockAccount() { UserDefaultsHelper::setAccountLockedTimestamp(0); }
