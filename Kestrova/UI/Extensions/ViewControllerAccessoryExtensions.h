#pragma once
// The keyboard accessory bar hosted by every screen that is a CustomInputAccessoryViewDelegate, and the
// status-bar colour under system alerts. One bar exists at a time for the whole app: it is built from the
// screen's attributes when the platform asks for the screen's accessory and none exists, and dropped when a
// hosting screen appears or disappears and whenever a controller that hosts none is asked whether it can be
// first responder. A hosting screen is first responder while it is shown, so the bar docks at the bottom
// and rides on the keyboard while a field is edited. On 4-inch screens the bar's top button shows only
// while the keyboard is down. Main thread only.

#include <memory>

#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Navigation/ViewController.h"

// The shared bar, whichever controller it is asked on.
std::shared_ptr<CustomInputAccessoryView> customInputAccessoryView(const ui::ViewController& controller);
// True for a hosting screen that is not disappearing; otherwise drops the shared bar and is false.
bool showCustomInputAccessoryView(const ui::ViewController& controller);
// The shared bar, built from the screen's attributes (asked on every call) when none exists; null for a
// controller that hosts no bar or when the bar cannot be built.
std::shared_ptr<CustomInputAccessoryView> createCustomInputAccessoryView(const ui::ViewController& controller);
// What a controller offers the platform as its input accessory.
std::shared_ptr<ui::View> inputAccessoryView(const ui::ViewController& controller);
// Drops the shared bar; it stays on screen until the input views are reloaded.
void resetCustomInputAccessoryView();
// On 4-inch screens: shows the top button exactly while only the bar is docked (the keyboard is down).
void keyboardFrameChanged(ui::ViewController& controller, const platform::Notification& notification);

// The first-responder and accessory answers of every controller. Installed once at launch, also under
// the test runner.
void installInputAccessoryHosting();

// The four appearance hooks, installed in this order at launch. Calling one again takes its hook out again.
void swizzleViewWillAppear();
void swizzleViewDidAppear();
void swizzleViewDidDisappear();
void swizzleViewWillDisappear();

// What the application delegate calls once when the app has finished launching: the first-responder and
// accessory answers always, the appearance hooks unless the platform's test runner runs the process.
void installAppearanceHooks();

// Hooks, bar and flags back to process start (tests).
namespace testing {
void resetInputAccessoryHosting();
// From a clean state, hosting and all four hooks, as a launch outside the test runner installs them.
void installAllAppearanceHooks();
}  // namespace testing
