#pragma once
// Drawing a face at a size for the first time builds its font engine and rasterises each glyph it shows: a
// screen's first frame pays that for every face it shows that nothing drew before, several milliseconds of the
// frame that answers the tap opening it. A screen that is likely to open another can have that paid earlier, on
// idle turns of the main queue: each face draws a line of common text once, off screen, at the pixels per point
// of the window that will show it. Main thread.

#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/Font.h"

namespace ui {

class Window;

// One face an idle turn, in order, from the next turn on; a face drawn this way before at the window's scale is
// skipped, and the rest is dropped once the window is gone or no longer shown.
PLATFORM_UI_API void prepareFacesToDraw(const std::shared_ptr<Window>& window, std::vector<Font> faces);

}  // namespace ui
