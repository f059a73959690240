#pragma once
// Captures console lines instead of printing them while the object lives; a capture made inside another takes the
// lines until it goes, then the outer one takes them again.

#include <string>
#include <vector>

#include "Platform/Core/Console.h"

namespace platform::testing {

class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    ConsoleSink previous_;
};

}  // namespace platform::testing
