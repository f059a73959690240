#pragma once
// The look of a navigation bar's back button, for a screen whose own back control must look the same.

#include <memory>
#include <string>

#include "Platform/UI/App/Export.h"

namespace ui {

class Button;
class Image;
class ViewController;

// The chevron: a template image, drawn in the tint of the button that shows it.
PLATFORM_UI_API std::shared_ptr<Image> backIndicatorImage();
// A button as the bar makes its back button: the chevron, then `title`, sized to fit with the bar's spacing.
// A tap does nothing until the caller adds its action.
PLATFORM_UI_API std::shared_ptr<Button> makeBackButton(const std::string& title);

// Names the back or close control that a screen draws in its own view, where no bar shows one: the keyboard's way
// back (Escape, Alt+Left) presses it while the screen is on top and the control shows and is enabled. Both are
// held weakly; naming another control replaces the first.
PLATFORM_UI_API void setBackButtonInView(const ViewController& screen, const std::shared_ptr<Button>& button);
// The control named for `screen`, while both live.
PLATFORM_UI_API std::shared_ptr<Button> backButtonInView(const ViewController& screen);

}  // namespace ui
