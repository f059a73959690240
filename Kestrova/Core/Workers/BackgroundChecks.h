#pragma once
// The background fetch of the desktop app: every hour while the app is in the background it starts the three
// background checks (discovered accounts, connected mailboxes, the running scan) side by side, and the pieces
// those checks share: their background tasks, their notices and what counts as a passing network failure.
// Main thread only.

#include <optional>
#include <string>

#include "Kestrova/Core/DeeplinkUrl.h"
#include "Kestrova/Core/Export.h"
#include "Platform/Core/Error.h"
#include "Platform/Runtime/BackgroundTasks.h"

class KESTROVA_APP_CORE_API BackgroundChecks final {
public:
    BackgroundChecks() = delete;

    static constexpr double backgroundFetchInterval = 3600;

    // Runs performFetch() every backgroundFetchInterval seconds while the app is in the background.
    static void install();
    // Makes the notification manager the notification centre's delegate, then starts the three checks.
    static void performFetch();

    // Begins a background task whose expiration ends it, and notes it in `slot`.
    static platform::BackgroundTaskIdentifier beginTask(platform::BackgroundTaskIdentifier& slot);
    // Ends the task, and clears `slot` when it still names it.
    static void endTask(platform::BackgroundTaskIdentifier task, platform::BackgroundTaskIdentifier& slot);
    // A local notification with an empty title, badge count 1, the default sound, a new identifier and the link.
    static void raiseNotice(const std::string& body, DeeplinkUrl link);
    // No network at the moment (rather than an answer of the service): worth asking again at the next fetch.
    static bool isTransientNetworkFailure(const std::optional<platform::Error>& error);
};
