#pragma once
// Process-wide flags shared by the scenes. They start with the process and are never reset, not by sign-out
// either. Main thread only.

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API GlobalVariables final {
public:
    GlobalVariables() = delete;

    // While true, the mailbox being signed in belongs to the session user (sign-up); otherwise it is the
    // mailbox being added.
    static inline bool isSignUpFlow = true;
    // Set just before the app causes a system prompt; the next resign-active then leaves the privacy cover off.
    static inline bool isUserPromptPresent = false;
    // Whether an alert or prompt was showing when the app last resigned active.
    static inline bool isAlertViewPresent = false;
    static inline bool isScanFailedAlertShown = false;
    static inline bool isFirstTimeUser = true;
    static inline bool userOptedNotNow = false;
    static inline bool rememberMe = true;
    static inline bool imapLoginScreenBackButtonPressed = false;
    // The most mailboxes the user may connect, and how many need signing in again; set from the mailbox list.
    static inline int maxAccountsAllowed = 0;
    static inline int failedAccountsCount = 0;
};
