#pragma once
// What code without screens may ask of the running app: its life-cycle state and whether, and how, a link
// opens. The UI layer answers these when it loads, so managers, workers and the messaging layer never include
// it. Until it answers (a process without the UI layer) the app counts as active and no link opens.

#include <functional>
#include <string>

#include "Platform/Core/Export.h"

namespace platform {

enum class ApplicationState { active, inactive, background };

// Life-cycle notification names, as the platform spells them.
inline constexpr const char* ApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* ApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* ApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* ApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* ApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* ApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

struct PLATFORM_CORE_API ApplicationContext {
    std::function<ApplicationState()> state;
    std::function<bool(const std::string& url)> canOpenURL;
    std::function<bool(const std::string& url)> openURL;
    std::function<bool(const std::string& url, std::function<void(bool taken)> completion)> openURLWithCompletion;
};

// Replaces the answers; an empty function falls back to the default. Main thread only.
PLATFORM_CORE_API void installApplicationContext(ApplicationContext context);

PLATFORM_CORE_API ApplicationState applicationState();
PLATFORM_CORE_API bool canOpenURL(const std::string& url);
// True when the link was handed on.
PLATFORM_CORE_API bool openURL(const std::string& url);
// The same; the completion then hears, on the main queue, whether a program took the link (false at once, when
// no link opens in this process).
PLATFORM_CORE_API bool openURLWithCompletion(const std::string& url, std::function<void(bool taken)> completion);

}  // namespace platform
