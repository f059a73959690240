#pragma once
// The state of an inbox scan. The foreground request asks once about the session's current scan (the screens
// poll); the background check asks about the scan whose id the keychain still holds and, when that scan has
// ended or cannot be asked about, raises the end-of-scan notice and forgets the id. A passing network failure
// is no verdict on the scan: the id stays for the next fetch. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Runtime/BackgroundTasks.h"

class KESTROVA_APP_CORE_API AccountDiscoveryProgressWorker final {
public:
    // One answer per request: the decoded status (absent when the reply did not read) and the outcome.
    void getAccountDiscoveryProgress(std::function<void(AccountDiscoveryProgressResponseModel response)> closure);
    // The same about the named scan, for a caller that follows several scans at once.
    void getAccountDiscoveryProgress(std::optional<std::string> scanId,
                                     std::function<void(AccountDiscoveryProgressResponseModel response)> closure);

    // Nothing at all without a stored scan id. Answers true after a JSON object, false otherwise.
    static void getAccountDiscoveryProgressWhileInBackground(std::function<void(bool isSuccess)> closure = nullptr);
    // Sets the session's logged-in flag, forgets the stored scan id and raises the notice of a finished (true)
    // or failed (false) scan.
    static void generateLocalNotificationForAccountDiscoveryScan(bool successStatus);
    static void endBackgroundTask();

    static inline platform::BackgroundTaskIdentifier accountDiscoveryBackgroundTask = platform::BackgroundTaskInvalid;
};
