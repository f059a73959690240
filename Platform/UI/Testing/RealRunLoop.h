#pragma once
// For tests that run real engines (the web engine) on the app's real run loop rather than in virtual time:
// waiting while the desktop's events, timers and the main queue's work run, and reading back what a window's
// widget shows. Not for product code.

#include <functional>
#include <memory>

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/App/Window.h"

namespace ui::testing {

// Runs the main loop until `done` answers true (asked every 20 ms) or `seconds` pass; answers whether it did.
bool runMainLoopUntil(const std::function<bool()>& done, double seconds);

// grabShownWindow (Window.h) reads back what a window's widget shows.

}  // namespace ui::testing
