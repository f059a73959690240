#pragma once
// The renderer behind a scene view, for the benchmarks' frame peers, and the frame it keeps, for the tests.

#include "Platform/Scene/Private/KeptFrame.h"
#include "Platform/Scene/Private/SceneRenderer.h"
#include "Platform/Scene/SceneView.h"

namespace scene::detail {

struct SceneViewAccess {
    static SceneRenderer& renderer(SceneView& view) { return *view.renderer_; }
    static KeptFrame& kept(SceneView& view) { return *view.kept_; }
    static std::size_t framesDrawn(const SceneView& view) { return view.framesDrawn_; }
    static std::size_t framesPutBack(const SceneView& view) { return view.framesPutBack_; }
};

}  // namespace scene::detail
