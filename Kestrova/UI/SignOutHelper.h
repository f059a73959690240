#pragma once
// Ends the local session: the login screen's sign-out, an expired session and the idle timeout all end it here.
// The mailboxes in scanning and the stored mailbox sign-in records go with it; the refresh token, the biometric
// and logged-in user names and remember-me stay. Main thread only.

class SignOutHelper final {
public:
    SignOutHelper() = delete;

    static void signOut();
};
