#pragma once
// The app's console lines: with a time prefix (and the calling function), or the message alone. Written to
// standard output in every build and run, unfiltered; callers leave secrets out of what they pass. Safe on
// any thread.

#include <string>

#include "Kestrova/Core/Export.h"

// 55 number signs, the banner around each logged service call.
inline constexpr const char* LOG_BANNER = "#######################################################";

// "[" the time as "yyyy-MM-dd HH:mm:ss.SSS v" (POSIX locale, the device's zone) "] " the function ": " the message.
KESTROVA_APP_CORE_API void DLog(const std::string& message, const std::string& function);
// "[" the time "]: " and the message.
KESTROVA_APP_CORE_API void DLogMessageAndDate(const std::string& message);
// The message alone.
KESTROVA_APP_CORE_API void DLogMessageOnly(const std::string& message);
