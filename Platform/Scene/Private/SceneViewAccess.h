#pragma once
// The renderer behind a scene view, for the benchmarks' frame peers.

#include "Platform/Scene/Private/SceneRenderer.h"
#include "Platform/Scene/SceneView.h"

namespace scene::detail {

struct SceneViewAccess {
    static SceneRenderer& renderer(SceneView& view) { return *view.renderer_; }
};

}  // namespace scene::detail
