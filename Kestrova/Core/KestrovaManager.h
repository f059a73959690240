#pragma once
// The state of the signed-in session for the whole process: the user, the mailbox being connected, the sign-up
// record, the values the password-recovery screens pass on, the running scan's id, the logged-in flag and the
// idle limit. Screens and workers read and assign the properties directly; assigning has no side effect. Nothing
// here is persisted (the session's keychain entries belong to UserKeychainStorageWorker, the accounts to
// AccountManager). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"
#include "Kestrova/Core/Models/LoginDataModel.h"
#include "Kestrova/Core/Models/RegistrationWSModel.h"

class KESTROVA_APP_CORE_API KestrovaManager final {
public:
    KestrovaManager() = delete;

    static inline std::optional<User> user;
    static inline std::optional<ConnectedEmail> connectedEmail;
    static inline std::shared_ptr<RegistrationWSModel> registrationWSModel;
    static inline std::optional<std::string> forgotPasswordUserName;
    static inline std::optional<std::string> maskedUserPhoneNumberInForgotPasswordFlow;
    static inline std::optional<std::string> userNameInForgotPasswordFlow;
    static inline std::optional<std::string> newPasswordInForgotPasswordFlow;
    static inline std::optional<std::string> otpCode;
    static inline std::optional<std::string> currentPassword;
    static inline std::optional<std::string> scanId;
    static inline bool isLoggedIn = false;
    static inline std::optional<std::int64_t> lastLoginDate;
    // Mailbox address to its last scan time, seconds since 1970.
    static inline std::optional<std::map<std::string, std::int64_t>> accountScanTimesDict;
    static inline std::optional<EmailProviderModel> emailProviderModel;
    // Minutes of inactivity before the session ends.
    static inline const double appTimeout = 3.0;
    // Scans of mailboxes at this domain run long enough to deserve their own progress texts.
    static inline std::string longRunningScanMailDomain = "yahoo.com";

    // Ends the session: clears the flags, wipes the passwords and codes held in memory, drops the user, the
    // mailbox and the sign-up record, and removes the stored access token. Every other keychain entry, the
    // accounts and user defaults stay.
    static void cleanAllValues();
    // Whether the session user's own mailbox is at the long-running domain.
    static bool isLongRunningScanEmailProvider();
};

namespace testing {
// Puts every property back to its value at process start (the keychain is not touched).
KESTROVA_APP_CORE_API void resetKestrovaManager();
}  // namespace testing
