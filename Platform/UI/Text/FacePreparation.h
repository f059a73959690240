#pragma once
// Drawing a face at a size for the first time builds its font engine and rasterises each glyph it shows: a
// screen's first frame pays that for every face it shows that nothing drew before, several milliseconds of the
// frame that answers the tap opening it. A screen that is likely to open another can have that paid earlier, on
// idle turns of the main queue: each face draws a line of common text once, off screen, at the pixels per point
// of the window that will show it. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/Font.h"

namespace ui {

class Window;

// One face an idle turn, in order, from the next turn on; a face drawn this way before at the window's scale is
// skipped, and the rest is dropped once the window is gone or no longer shown. While the window has a frame to
// paint, the faces wait for the turn after it: a screen's first frame (the start's, a tap's answer) never waits
// behind a face drawn for a screen that may come later.
PLATFORM_UI_API void prepareFacesToDraw(const std::shared_ptr<Window>& window, std::vector<Font> faces);

namespace testing {
// Hears each face as a preparation draws it, with the pixels per point it is drawn at; an empty function to stop.
PLATFORM_UI_API void setFacePreparationObserver(std::function<void(const Font&, double scale)> observer);
}  // namespace testing

}  // namespace ui
