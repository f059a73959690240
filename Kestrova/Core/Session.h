#pragma once
// Everything the app holds in memory for the person using it, as one object: the values of the signed-in session
// (KestrovaManager's), the scenes' process-wide flags (GlobalVariables', and the toast position), the account store
// (AccountManager) and the mailboxes in scanning (AccountsInScanning). The app makes it at launch and replaces it at
// sign-out; the tests' reset replaces it whole, so no reset can leave a field behind. A new field is therefore
// reset by default; only what `beginNext()` names passes on from one session to the next.
//
// KestrovaManager, GlobalVariables, AccountManager::sharedInstance() and AccountsInScanning::sharedInstance() are
// its interface: code reaches the current session through them and keeps no reference past the call it needs it
// in, since a sign-out replaces the object under it. Passwords, one-time codes, tokens and mailbox credentials held
// here are overwritten before the memory is let go. Nothing here is persisted. Main thread only (the account store
// keeps its own lock for the login's update, which runs on a queue the main thread waits on).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/Models/EmailProviderModel.h"
#include "Kestrova/Core/Models/LoginDataModel.h"
#include "Kestrova/Core/Models/RegistrationWSModel.h"
#include "Kestrova/Core/Export.h"

class AccountManager;
class AccountsInScanning;

// The values of one signed-in session, as KestrovaManager names them.
struct SessionValues {
    std::optional<User> user;
    std::optional<ConnectedEmail> connectedEmail;
    std::shared_ptr<RegistrationWSModel> registrationWSModel;
    std::optional<std::string> forgotPasswordUserName;
    std::optional<std::string> maskedUserPhoneNumberInForgotPasswordFlow;
    std::optional<std::string> userNameInForgotPasswordFlow;
    std::optional<std::string> newPasswordInForgotPasswordFlow;
    std::optional<std::string> otpCode;
    std::optional<std::string> currentPassword;
    std::optional<std::string> scanId;
    bool isLoggedIn = false;
    std::optional<std::int64_t> lastLoginDate;
    // Mailbox address to its last scan time, seconds since 1970.
    std::optional<std::map<std::string, std::int64_t>> accountScanTimesDict;
    std::optional<EmailProviderModel> emailProviderModel;
    // Scans of mailboxes at this domain run long enough to deserve their own progress texts.
    std::string longRunningScanMailDomain = "yahoo.com";
};

// The scenes' flags, as GlobalVariables names them, and the toast position. They last as long as the process: a
// sign-out hands them to the next session.
struct ProcessFlags {
    // While true, the mailbox being signed in belongs to the session user (sign-up); otherwise it is the
    // mailbox being added.
    bool isSignUpFlow = true;
    // Set just before the app causes a system prompt; the next resign-active then leaves the privacy cover off.
    bool isUserPromptPresent = false;
    // Whether an alert or prompt was showing when the app last resigned active.
    bool isAlertViewPresent = false;
    bool isScanFailedAlertShown = false;
    bool isFirstTimeUser = true;
    bool userOptedNotNow = false;
    bool rememberMe = true;
    bool imapLoginScreenBackButtonPressed = false;
    // The most mailboxes the user may connect, and how many need signing in again; set from the mailbox list.
    int maxAccountsAllowed = 0;
    int failedAccountsCount = 0;
    // Points from the top of the window to the top of the next toast.
    double notificationYPosition = 50.0;
};

namespace testing {
// Replaces the whole session, flags and stores, with a fresh one, as a new process has it (the keychain and user
// defaults are not touched).
KESTROVA_APP_CORE_API void replaceSession();
// Puts a fresh account store into the current session, leaving everything else.
KESTROVA_APP_CORE_API void resetAccountManager();
}  // namespace testing

class KESTROVA_APP_CORE_API Session final {
public:
    // The session in use; one is made on first use should nothing have begun one yet.
    static Session& current();
    // A fresh session, flags and stores included: the app's launch.
    static void begin();
    // The sign-out: the next session starts with fresh values, except that the recovery values are present and
    // empty (as the recovery screens expect) and a scan-time map once received stays, empty; the flags and the
    // stores pass on as they are (the account store has its own sign-out reset, which keeps the premium flag).
    static void beginNext();

    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SessionValues values;
    ProcessFlags flags;
    AccountManager& accounts() { return *accounts_; }
    AccountsInScanning& accountsInScanning() { return *accountsInScanning_; }

private:
    struct PassedOn {};
    Session();
    explicit Session(PassedOn);
    static void install(std::unique_ptr<Session> next);
    friend void testing::resetAccountManager();

    std::unique_ptr<AccountManager> accounts_;
    std::unique_ptr<AccountsInScanning> accountsInScanning_;
};
