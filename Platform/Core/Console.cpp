/*
 * Sends each line to the installed sink or, without one, to standard output, holding one mutex
 * throughout so lines from several threads never mix.
 */
#include "Platform/Core/Console.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {
std::mutex consoleMutex;
testing::ConsoleSink sink;  // guarded by consoleMutex; empty in the app
}  // namespace

void consoleLine(const std::string& line) {
    std::lock_guard lock(consoleMutex);
    // The mutex is held and not recursive, so a sink must not log.
    if (sink) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

namespace testing {
ConsoleSink exchangeConsoleSink(ConsoleSink replacement) {
    std::lock_guard lock(consoleMutex);
    return std::exchange(sink, std::move(replacement));
}
}  // namespace testing

}  // namespace platform
