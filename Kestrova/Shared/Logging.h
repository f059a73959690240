#pragma once
// The messaging layer's console lines: with a time prefix or the message alone. Callers leave secrets out
// of what they pass; nothing here filters. Safe on any thread.

#include <string>

// 55 number signs, the banner around each logged service call.
inline constexpr const char* LOG_BANNER = "#######################################################";

// "[" the time as "yyyy-MM-dd HH:mm:ss.SSS v" (POSIX locale, the device's zone) "]: " and the message.
void DLogMessageAndDate(const std::string& message);
// The message alone.
void DLogMessageOnly(const std::string& message);
