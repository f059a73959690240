/*
 * Writes messages to the platform console, either bare or behind a timestamp taken at the moment
 * of the call.
 */
#include "Kestrova/Shared/Logging.h"

#include "Platform/Core/Console.h"
#include "Platform/Time/DateFormatter.h"

namespace {
// One formatter for every line; DateFormatter serialises its own use across threads.
const platform::DateFormatter& logDateFormatter() {
    // Built on first use; C++ runs this initialisation once even when several threads log first.
    static const platform::DateFormatter formatter("yyyy-MM-dd HH:mm:ss.SSS v", platform::Locale::posix(),
                                                   platform::TimeZone::autoupdatingCurrent());
    return formatter;
}
}  // namespace

void DLogMessageAndDate(const std::string& message) {
    platform::consoleLine("[" + logDateFormatter().string(platform::Date::now()) + "]: " + message);
}

void DLogMessageOnly(const std::string& message) { platform::consoleLine(message); }
