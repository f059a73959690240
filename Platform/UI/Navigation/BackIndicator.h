#pragma once
// The look of a navigation bar's back button, for a screen whose own back control must look the same.

#include <memory>
#include <string>

#include "Platform/UI/App/Export.h"

namespace ui {

class Button;
class Image;

// The chevron: a template image, drawn in the tint of the button that shows it.
PLATFORM_UI_API std::shared_ptr<Image> backIndicatorImage();
// A button as the bar makes its back button: the chevron, then `title`, sized to fit with the bar's spacing.
// A tap does nothing until the caller adds its action.
PLATFORM_UI_API std::shared_ptr<Button> makeBackButton(const std::string& title);

}  // namespace ui
