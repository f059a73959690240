#pragma once
// Console lines on standard output, the one sink for the app's log lines.
// Callers decide what may be printed; nothing here filters secrets.

#include <functional>
#include <string>

#include "Platform/Core/Export.h"

namespace platform {

PLATFORM_CORE_API void consoleLine(const std::string& line);

namespace testing {
using ConsoleSink = std::function<void(const std::string& line)>;
// Test seam: sends console lines to `sink` instead of standard output (empty: standard output again) and answers
// the sink it replaces, so captures nest. The sink is called under the console's lock, from any thread.
PLATFORM_CORE_API ConsoleSink exchangeConsoleSink(ConsoleSink sink);
}  // namespace testing

}  // namespace platform
