#pragma once
// Waiting on the app's real run loop, for tests that run real engines (the web engine) rather than virtual
// time: the desktop's events, timers and the main queue's work keep running while the test waits. Not for
// product code.

#include <functional>

namespace ui::testing {

// Runs the main loop until `done` answers true (asked every 20 ms) or `seconds` pass; answers whether it did.
bool runMainLoopUntil(const std::function<bool()>& done, double seconds);

}  // namespace ui::testing
