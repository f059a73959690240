#pragma once
// The results of the inbox scans: the foreground request decodes the discovered accounts, files their breaches
// with the account store and the activity feed, records the previous login and the change hash, and hands the
// accounts to the caller; the background check only compares the accounts' change hash and, on a change,
// tells the user the inbox was synced. Main thread only.

#include <functional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Runtime/BackgroundTasks.h"

class KESTROVA_APP_CORE_API AccountDiscoveryCompletedWorker final {
public:
    void getAccountDiscoveryResults(std::function<void(AccountDiscoveryResponseModel response)> closure);

    // Answers true after a JSON object, false after a failed request, and not at all after anything else.
    static void fetchUserAccountsWhileInBackground(std::function<void(bool isSuccess)> closure = nullptr);
    // True, storing the hash for the logged-in user, when it differs from the stored one or none is stored.
    static bool checkForChangesInHash(const std::string& hash);
    static void saveHashCodeToUserDefaults(const std::string& hash);
    static void endBackgroundTask();

    static inline platform::BackgroundTaskIdentifier backgroundTask = platform::BackgroundTaskInvalid;
};
