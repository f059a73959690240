#pragma once
// Test seams of the scene view's renderer, for the testing library's frame bench and the renderer's tests; the app
// never calls them. Main thread only.

#include <cstddef>
#include <vector>

#include "Platform/UI/App/Export.h"

namespace scene {
class Scene;
class SceneView;
namespace detail {
struct DrawnItem;
}
}  // namespace scene

namespace scene::testing {

// Limits the threads that draw a frame to `count`, the caller included; 0 goes
// back to one a core, as the app draws.
PLATFORM_UI_API void setFrameWorkers(int count);
// Off: frames walk every node, even what they prove hidden (on, as the app draws).
PLATFORM_UI_API void setPassingOverHidden(bool on);
// Slanted pictures and coverage are blended eight pixels at a time where the processor can (the wide blenders),
// else four; both give the same pixels to the bit, which tests check by forcing the narrow ones.
PLATFORM_UI_API bool wideBlendersAvailable();
PLATFORM_UI_API void useNarrowBlenders(bool narrow);

// What the view's last frame drew, item by item.
PLATFORM_UI_API std::vector<detail::DrawnItem> lastFrame(SceneView& view);
// How many labels the view's last frame rasterised anew (a label whose size
// drifted too far from its cached picture's, or one never drawn).
PLATFORM_UI_API std::size_t labelsRasterised(SceneView& view);
// How many disc pictures the view's last frame scaled to a size it found no picture of, scaled before or ahead.
PLATFORM_UI_API std::size_t picturesScaled(SceneView& view);
// How many subtrees the view's last frame passed over as provably hidden.
PLATFORM_UI_API std::size_t subtreesPassedOver(SceneView& view);

// How many frames the view drew, and how many it put back from the pixels it kept of the one before (a paint that
// changed nothing the frame depends on).
PLATFORM_UI_API std::size_t framesDrawn(SceneView& view);
PLATFORM_UI_API std::size_t framesPutBack(SceneView& view);
// The room the view keeps a frame's pixels in, in bytes.
PLATFORM_UI_API std::size_t keptFrameBytes(SceneView& view);
// Lets go of the frame the view kept, so its next frame is drawn whatever it finds.
PLATFORM_UI_API void forgetKeptFrame(SceneView& view);
// Whether the scene's index for hit tests is made and up to date: no node moved since.
PLATFORM_UI_API bool hitTestIndexIsCurrent(const Scene& scene);
// Off: scene and blur views draw as if they had kept nothing, and leave what they kept alone, as the window's paint
// of the whole tree afresh makes them (on, as the app draws).
PLATFORM_UI_API void setReusesKeptPixels(bool reuses);

}  // namespace scene::testing
