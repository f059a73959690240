#pragma once
// The mailboxes whose inbox scan has been asked for and not yet seen to end, in the order they were added (the
// last is the newest). The connected-mailboxes screen scans the newest and shows every entry as a syncing row.
// Addresses are kept as given and compared by canonical equivalence: two that differ only in letter case
// are two entries. Held in memory only and
// emptied at sign-out, so one user's mailboxes never show up in the next user's list. Main thread only.

#include <string>
#include <vector>
#include "Kestrova/Core/Export.h"

class Session;

class KESTROVA_APP_CORE_API AccountsInScanning final {
public:
    static AccountsInScanning& sharedInstance();

    // A copy, oldest first.
    std::vector<std::string> emailsInScanning() const { return emailsInScanning_; }
    // Removes every entry equal to the address; the others keep their order.
    void removeFromInScanning(const std::string& account);
    // Appends the address unless it is already listed (then the list is unchanged).
    void addToInScanning(const std::string& account);
    void removeAllFromInScanning();
    // Whether an entry equals the address.
    bool contains(const std::string& account) const;

    AccountsInScanning(const AccountsInScanning&) = delete;
    AccountsInScanning& operator=(const AccountsInScanning&) = delete;

private:
    // Only the session makes the list; it is the session's own (Session.h).
    friend class Session;
    AccountsInScanning() = default;
    std::vector<std::string> emailsInScanning_;
};
