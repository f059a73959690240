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

// What the window's widget shows on the desktop, cut to the window's bounds at the widget's pixels per point
// (the image's scale): the canvas with the native widgets over it, the web engine's pages included, which a
// snapshot of the views never holds. Null while the window is not shown.
std::shared_ptr<Image> grabShownWindow(const Window& window);

}  // namespace ui::testing
