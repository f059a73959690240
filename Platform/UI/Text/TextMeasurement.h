#pragma once
// The size attributed text needs when laid out from the line-fragment origin,
// as the phone platform's bounding-rectangle measurement gives it. Runs without
// a font use the system font at 12 points, as text drawn without attributes does.

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {

// The text wrapped at `constraint.width` (no wrapping when it is 0 or infinite);
// the height is that of all lines, however small `constraint.height` is.
PLATFORM_UI_API Size boundingSize(const AttributedString& text, Size constraint);

}  // namespace ui
