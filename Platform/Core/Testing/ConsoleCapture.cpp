/*
 * Installs a sink that appends to lines_ and restores the previous one on destruction; nested
 * captures must therefore end innermost first.
 */
#include "Platform/Core/Testing/ConsoleCapture.h"

namespace platform::testing {

ConsoleCapture::ConsoleCapture()
    : previous_(exchangeConsoleSink([this](const std::string& line) { lines_.push_back(line); })) {}

ConsoleCapture::~ConsoleCapture() { exchangeConsoleSink(std::move(previous_)); }

}  // namespace platform::testing
