#pragma once
// What the renderer and hit tests read of a node without the public
// accessors' bookkeeping: they bring the scene up to date once, then read the
// cached world transforms of thousands of nodes.

#include "Platform/Scene/Node.h"

namespace scene::detail {

struct NodeAccess {
    static Matrix4 world(const Node& node) { return node.computeWorld(false); }
    static double ownOpacity(const Node& node) { return node.opacity_; }
};

}  // namespace scene::detail
