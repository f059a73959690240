/*
 * Composes the app's log lines and hands each to the platform console; the two stamped forms take
 * their time text from the same formatter at the moment of the call.
 */
#include "Kestrova/Core/Logging.h"

#include "Kestrova/Core/Extensions/DateFormatterExtensions.h"
#include "Platform/Core/Console.h"

namespace {
std::string timeStamp() { return getLogDateFormatter().string(platform::Date::now()); }
}  // namespace

void DLog(const std::string& message, const std::string& function) {
    platform::consoleLine("[" + timeStamp() + "] " + function + ": " + message);
}

void DLogMessageAndDate(const std::string& message) { platform::consoleLine("[" + timeStamp() + "]: " + message); }

void DLogMessageOnly(const std::string& message) { platform::consoleLine(message); }
