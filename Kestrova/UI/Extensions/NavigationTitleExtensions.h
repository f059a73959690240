#pragma once
// The small navigation title in white, for screens whose bar carries the blue gradient. Main thread only.

#include "Platform/UI/Navigation/NavigationController.h"

inline void setWhiteNavigationTitle(ui::NavigationController& stack) {
    auto bar = stack.navigationBar();
    if (!bar) return;
    auto attributes = bar->titleTextAttributes();
    attributes.foregroundColor = ui::Color::whiteColor();
    bar->setTitleTextAttributes(attributes);
}
