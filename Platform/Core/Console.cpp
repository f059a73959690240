#include "Platform/Core/Console.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {
std::mutex consoleMutex;
std::vector<std::string>* captured = nullptr;
}  // namespace

void consoleLine(const std::string& line) {
    std::lock_guard lock(consoleMutex);
    if (captured) {
        captured->push_back(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

namespace testing {
ConsoleCapture::ConsoleCapture() {
    std::lock_guard lock(consoleMutex);
    captured = &lines_;
}
ConsoleCapture::~ConsoleCapture() {
    std::lock_guard lock(consoleMutex);
    captured = nullptr;
}
}  // namespace testing

}  // namespace platform
