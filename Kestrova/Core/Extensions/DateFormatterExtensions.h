#pragma once
// The date formatters the app shares for the whole process: the service's ISO form in the device's zone, the
// same form in GMT for the service's account dates, and the console-log time stamp; plus the per-call simple
// day formatter. Each shared formatter is built once, on first use from any thread, and never changes after.

#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Platform/Time/DateFormatter.h"

// "yyyy-MM-dd'T'HH:mm:ss.SSSZ", POSIX locale, the device's zone (following changes of it).
KESTROVA_APP_CORE_API const platform::DateFormatter& getISOFormatter();
// "yyyy-MM-dd HH:mm:ss.SSS v", POSIX locale, the device's zone (following changes of it).
KESTROVA_APP_CORE_API const platform::DateFormatter& getLogDateFormatter();
// The ISO form with a zero offset and the ISO 8601 calendar; reads any offset.
KESTROVA_APP_CORE_API const platform::DateFormatter& iso8601Full();
// A new formatter in the POSIX locale and the device's zone; no pattern when none is given.
KESTROVA_APP_CORE_API platform::DateFormatter getSimpleDateFormatter(
    const std::optional<std::string>& format = std::string("yyyy-MM-dd"));
