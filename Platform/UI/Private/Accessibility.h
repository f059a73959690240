#pragma once
// Our view tree as Qt's accessibility interfaces show it, so that assistive technology (a screen reader, an
// AT-SPI inspector, UI automation) reads the one widget a window paints as the labels, buttons, fields, lists,
// tabs and dialogs it shows, and can press, type and follow the focus. Private to the UI layer: the window's
// widget installs it, the window reports focus and frames to it.
//
// Qt 6.4's AT-SPI bridge publishes a name and a description, no accessible id: a view's accessibility
// identifier is its description there (and its identifier where Qt has that text role).

#include <functional>

#include "Platform/UI/App/Export.h"

class QAccessibleEvent;

namespace ui {
class Window;
}

namespace ui::detail {

class WindowHost;

// Gives windows' widgets the interfaces of their views, and starts following whether assistive technology
// listens; once, with the application object.
void installAccessibility();
// A window's widget came or goes: its interface's children are the window's views.
void accessibilityHostCreated(WindowHost& host);
void accessibilityHostDestroyed(WindowHost& host);
// The window's first responder changed: assistive technology follows the keyboard focus.
void accessibilityFocusChanged(Window& window);
// A frame was painted: tells assistive technology what changed in what it was shown of the trees (names,
// states, texts, children), then lets go of what is gone. Nothing happens while no assistive technology listens.
void accessibilityFrameDrawn();

}  // namespace ui::detail

namespace ui::testing {
// Test seam: sees every event told to assistive technology (Qt passes events on only while a platform bridge
// listens, and the offscreen platform has none). Empty to stop. Declared here, beside the Qt types it takes.
PLATFORM_UI_API void observeAccessibilityEvents(std::function<void(QAccessibleEvent&)> observer);
}  // namespace ui::testing
