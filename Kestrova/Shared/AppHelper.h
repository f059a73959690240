#pragma once
// Finds the screen on top, for code that presents alerts or sheets from wherever the user is. Main thread.

#include <memory>

#include "Platform/UI/ViewController.h"

class AppHelper final {
public:
    AppHelper() = delete;

    // From the key window's root: the last presented controller; then the top of the selected tab's
    // navigation stack (a tab screen with another kind of selected screen is itself the answer), or the top
    // of a navigation stack. Nothing without a key window or root.
    static std::shared_ptr<ui::ViewController> topViewController();
};
