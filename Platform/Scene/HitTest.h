#pragma once
// Hit testing of a scene view: what a ray from the camera through a point of
// the view meets. Hits come nearest first; a node with opacity 0 or a fully
// transparent material still hits unless it is hidden. Not the UI's hit
// testing of views: SceneView::hitTestNodes answers nodes.

#include <memory>

#include "Platform/Scene/Math.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class Node;

struct PLATFORM_UI_API HitTestOptions {
    enum class SearchMode { closest, all, any };
    // `closest` returns the nearest hit only, `any` the first one found.
    SearchMode searchMode = SearchMode::closest;
    // Test against each geometry's bounding box instead of its shape.
    bool boundingBoxOnly = false;
    // Search only this node's subtree (the scene's root when null).
    std::shared_ptr<Node> rootNode;
    bool ignoreHiddenNodes = true;
    // Faces turned away from the camera do not count.
    bool backFaceCulling = true;
};

struct PLATFORM_UI_API HitTestResult {
    std::shared_ptr<Node> node;
    Vector3 worldCoordinates;
    Vector3 localCoordinates;
    Vector3 worldNormal;
};

}  // namespace scene
