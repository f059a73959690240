#pragma once
// Process-wide flags shared by the scenes. They start with the process and are not reset by sign-out: each
// property reaches the current session (Session.h), and a sign-out hands the flags on to the next one; only the
// tests' reset starts them afresh. Main thread only.

#include "Kestrova/Core/Session.h"

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API GlobalVariables final {
public:
    GlobalVariables() = delete;

    // While true, the mailbox being signed in belongs to the session user (sign-up); otherwise it is the
    // mailbox being added.
    static bool& isSignUpFlow() { return flags().isSignUpFlow; }
    // Set just before the app causes a system prompt; the next resign-active then leaves the privacy cover off.
    static bool& isUserPromptPresent() { return flags().isUserPromptPresent; }
    // Whether an alert or prompt was showing when the app last resigned active.
    static bool& isAlertViewPresent() { return flags().isAlertViewPresent; }
    static bool& isScanFailedAlertShown() { return flags().isScanFailedAlertShown; }
    static bool& isFirstTimeUser() { return flags().isFirstTimeUser; }
    static bool& userOptedNotNow() { return flags().userOptedNotNow; }
    static bool& rememberMe() { return flags().rememberMe; }
    static bool& imapLoginScreenBackButtonPressed() { return flags().imapLoginScreenBackButtonPressed; }
    // The most mailboxes the user may connect, and how many need signing in again; set from the mailbox list.
    static int& maxAccountsAllowed() { return flags().maxAccountsAllowed; }
    static int& failedAccountsCount() { return flags().failedAccountsCount; }

private:
    static ProcessFlags& flags() { return Session::current().flags; }
};
