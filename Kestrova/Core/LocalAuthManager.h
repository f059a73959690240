#pragma once
// Biometric unlock: whether the device can run the biometrics-only check, which biometry it has, the user's
// opt-in to biometric login (one flag for the app, "localAuthEnabled" in user defaults), and one evaluation
// whose capability report comes at once on the calling thread and whose outcome comes later on the main queue.
// Callers run on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Platform/Security/LocalAuthContext.h"

class KESTROVA_APP_CORE_API LocalAuthManager {
public:
    enum class BiometricType { none, touch, face };
    enum class LocalAuthResponse { touchIDSupport, faceIDSupport, unsupported, authSuccess, authFailure, authError };

    static LocalAuthManager& shared();

    LocalAuthManager(const LocalAuthManager&) = delete;
    LocalAuthManager& operator=(const LocalAuthManager&) = delete;
    virtual ~LocalAuthManager() = default;

    // Used only by localAuthAvailable; each evaluation works on a fresh context.
    std::shared_ptr<platform::LocalAuthContext> context;

    virtual bool isEnabledInUserDefaults() const;
    virtual bool localAuthAvailable();
    virtual void updateUserDefaults(bool isLocalAuthEnabled);
    // Reports the device's biometry first, then exactly one outcome on the main queue. When the device cannot
    // run the check at all no prompt is shown and the outcome is `authError`, so the login screen offers its
    // password field instead of waiting.
    virtual void promptLocalAuth(std::function<void(LocalAuthResponse)> closure);
    BiometricType biometricType() const;

protected:
    LocalAuthManager();
};

// The text to show for a response: the localized unsupported-device and error messages, nothing for the others.
KESTROVA_APP_CORE_API std::optional<std::string> message(LocalAuthManager::LocalAuthResponse response);

// The local lock-out after the identity service refused a login for too many attempts: a stamp in user defaults
// (one for the app) that locks for 1800 seconds from the first refusal. Main thread only.
class KESTROVA_APP_CORE_API LoginManager final {
public:
    LoginManager() = delete;

    static constexpr double lockWindowSeconds = 1800;

    static bool isAccountLocked();
    static void lockAccount();
    static void unlockAccount();
};
