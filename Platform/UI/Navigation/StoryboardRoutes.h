#pragma once
// A route's look-up in the storyboard registry. A screen this build lacks (a flow not built in, or a name from
// outside input) is no configuration error here, but it is never silent either: the miss goes to the
// missing-screen handler, which in the app writes a console line and in tests fails the running test.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

// The screen registered under the identifier in the named storyboard, or null after reporting the miss.
PLATFORM_UI_API std::shared_ptr<ViewController> instantiateIfRegistered(const std::string& storyboard,
                                                                        const std::string& identifier);

using MissingScreenHandler = std::function<void(const std::string& storyboard, const std::string& identifier)>;
// Replaces the handler and answers the one it replaced; an empty handler restores the console line.
PLATFORM_UI_API MissingScreenHandler setMissingScreenHandler(MissingScreenHandler handler);

}  // namespace ui
