#pragma once
// The user's connected mailboxes: the foreground request stores the mailbox limit, the premium flag, the number
// of mailboxes to sign in again, the account store's list and the change hash; the background check only
// compares the change hash and, on a change, tells the user (one notice per mailbox to sign in again, or one
// that the inbox was synced). Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Platform/Core/Error.h"
#include "Platform/Runtime/BackgroundTasks.h"

class KESTROVA_APP_CORE_API EmailAccountsWorker final {
public:
    // Success for every reply the service delivers; the error when the request failed.
    void getEmailAccounts(std::function<void(bool isSuccess, std::optional<platform::Error> error)> closure);

    // Answers true after a JSON object, false after a failed request, and not at all after anything else.
    static void fetchEmailAccountsWhileInBackground(std::function<void(bool isSuccess)> closure = nullptr);
    // True, storing the hash, when it differs from the stored one or none is stored.
    static bool checkForChangesInHash(const std::string& hash);
    static void saveHashCodeToUserDefaults(const std::optional<std::string>& hash);
    // Ends the task of the latest background check.
    static void endBackgroundTask();

    static inline platform::BackgroundTaskIdentifier backgroundTask = platform::BackgroundTaskInvalid;
};
