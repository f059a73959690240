#pragma once
// The state of the signed-in session: the user, the mailbox being connected, the sign-up record, the values the
// password-recovery screens pass on, the running scan's id, the logged-in flag and the idle limit. Each property
// reaches the current session (Session.h), which the app makes at launch and replaces at sign-out; assigning has
// no side effect. Nothing here is persisted (the session's keychain entries belong to UserKeychainStorageWorker,
// the accounts to AccountManager). Main thread only.

#include "Kestrova/Core/Session.h"
#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API KestrovaManager final {
public:
    KestrovaManager() = delete;

    static std::optional<User>& user() { return values().user; }
    static std::optional<ConnectedEmail>& connectedEmail() { return values().connectedEmail; }
    static std::shared_ptr<RegistrationWSModel>& registrationWSModel() { return values().registrationWSModel; }
    static std::optional<std::string>& forgotPasswordUserName() { return values().forgotPasswordUserName; }
    static std::optional<std::string>& maskedUserPhoneNumberInForgotPasswordFlow() {
        return values().maskedUserPhoneNumberInForgotPasswordFlow;
    }
    static std::optional<std::string>& userNameInForgotPasswordFlow() { return values().userNameInForgotPasswordFlow; }
    static std::optional<std::string>& newPasswordInForgotPasswordFlow() {
        return values().newPasswordInForgotPasswordFlow;
    }
    static std::optional<std::string>& otpCode() { return values().otpCode; }
    static std::optional<std::string>& currentPassword() { return values().currentPassword; }
    static std::optional<std::string>& scanId() { return values().scanId; }
    static bool& isLoggedIn() { return values().isLoggedIn; }
    static std::optional<std::int64_t>& lastLoginDate() { return values().lastLoginDate; }
    // Mailbox address to its last scan time, seconds since 1970.
    static std::optional<std::map<std::string, std::int64_t>>& accountScanTimesDict() {
        return values().accountScanTimesDict;
    }
    static std::optional<EmailProviderModel>& emailProviderModel() { return values().emailProviderModel; }
    // Minutes of inactivity before the session ends.
    static inline const double appTimeout = 3.0;
    // Scans of mailboxes at this domain run long enough to deserve their own progress texts.
    static std::string& longRunningScanMailDomain() { return values().longRunningScanMailDomain; }

    // Ends the session: the next session begins (the flags and the stores pass on to it), the old one wipes the
    // passwords, codes and tokens it held, and the stored access token is removed. Every other keychain entry,
    // the accounts and user defaults stay.
    static void cleanAllValues();
    // Whether the session user's own mailbox is at the long-running domain.
    static bool isLongRunningScanEmailProvider();

private:
    static SessionValues& values() { return Session::current().values; }
};
