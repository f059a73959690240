#include "Platform/Scene/SceneViewTesting.h"

#include "Platform/Scene/Private/FrameWorkers.h"
#include "Platform/Scene/Private/HiddenSubtrees.h"
#include "Platform/Scene/Private/SceneViewAccess.h"
#include "Platform/Scene/Private/TransformedBlit.h"

namespace scene::testing {

void setFrameWorkers(int count) { detail::setFrameWorkers(count); }

void setPassingOverHidden(bool on) { detail::HiddenSubtrees::setEnabled(on); }

bool wideBlendersAvailable() { return detail::wideBlendersAvailable(); }

void useNarrowBlenders(bool narrow) { detail::useNarrowBlenders(narrow); }

std::vector<detail::DrawnItem> lastFrame(SceneView& view) {
    return detail::SceneViewAccess::renderer(view).lastFrame();
}

std::size_t labelsRasterised(SceneView& view) { return detail::SceneViewAccess::renderer(view).labelsRasterised(); }

std::size_t subtreesPassedOver(SceneView& view) { return detail::SceneViewAccess::renderer(view).subtreesPassedOver(); }

}  // namespace scene::testing
