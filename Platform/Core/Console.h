#pragma once
// Console lines on standard output, the one sink for the app's log lines.
// Callers decide what may be printed; nothing here filters secrets.

#include <functional>
#include <string>
#include <vector>

namespace platform {

void consoleLine(const std::string& line);

namespace testing {
// Captures console lines instead of printing them while the returned token lives.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};
}  // namespace testing

}  // namespace platform
