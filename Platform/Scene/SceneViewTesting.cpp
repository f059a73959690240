#include "Platform/Scene/SceneViewTesting.h"

#include "Platform/Scene/Private/FrameWorkers.h"
#include "Platform/Scene/Private/HiddenSubtrees.h"
#include "Platform/Scene/Private/SceneIndex.h"
#include "Platform/Scene/Private/SceneViewAccess.h"
#include "Platform/Scene/Private/TransformedBlit.h"
#include "Platform/UI/Private/KeptPixels.h"

namespace scene::testing {

void setFrameWorkers(int count) { detail::setFrameWorkers(count); }

void setPassingOverHidden(bool on) { detail::HiddenSubtrees::setEnabled(on); }

bool wideBlendersAvailable() { return detail::wideBlendersAvailable(); }

void useNarrowBlenders(bool narrow) { detail::useNarrowBlenders(narrow); }

std::vector<detail::DrawnItem> lastFrame(SceneView& view) {
    return detail::SceneViewAccess::renderer(view).lastFrame();
}

std::size_t labelsRasterised(SceneView& view) { return detail::SceneViewAccess::renderer(view).labelsRasterised(); }

std::size_t picturesScaled(SceneView& view) { return detail::SceneViewAccess::renderer(view).picturesScaled(); }

std::size_t subtreesPassedOver(SceneView& view) { return detail::SceneViewAccess::renderer(view).subtreesPassedOver(); }

std::size_t framesDrawn(SceneView& view) { return detail::SceneViewAccess::framesDrawn(view); }

std::size_t framesPutBack(SceneView& view) { return detail::SceneViewAccess::framesPutBack(view); }

std::size_t keptFrameBytes(SceneView& view) { return detail::SceneViewAccess::kept(view).bytes(); }

void forgetKeptFrame(SceneView& view) { detail::SceneViewAccess::kept(view).forget(); }

bool hitTestIndexIsCurrent(const Scene& scene) { return detail::SceneIndexAccess::current(scene); }

// The switch is an inline function's static: called from a test binary, the library's own would be left as it is.
void setReusesKeptPixels(bool reuses) { ui::detail::setReusesKeptPixels(reuses); }

}  // namespace scene::testing
