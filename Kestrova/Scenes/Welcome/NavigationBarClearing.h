#pragma once
// The see-through navigation bar of the signed-out screens (welcome and login): the screen's own background shows
// through it, with no shadow line, and the status bar's strip is clear too.

#include "Platform/UI/NavigationController.h"

void clearNavigationBar(ui::NavigationController& stack);
