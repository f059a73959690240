#pragma once
// What the renderer and hit tests read of a node without the public
// accessors' bookkeeping: they bring the scene up to date once, then read the
// cached world transforms of thousands of nodes.

#include <algorithm>

#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/SceneChanges.h"

namespace scene::detail {

struct NodeAccess {
    static Matrix4 world(const Node& node) { return node.computeWorld(false); }
    static Matrix4 local(const Node& node) { return node.localTransform(); }
    static double ownOpacity(const Node& node) { return node.opacity_; }

    // What evaluating the node reads besides the node itself: its constraint
    // list and children list, and its first two constraints.
    static void readsOf(const Node& node, const void* (&lists)[2], const void* (&constraints)[2]) {
        lists[0] = node.children_.empty() ? nullptr : node.children_.data();
        lists[1] = nullptr;
        constraints[0] = constraints[1] = nullptr;
        if (!node.constraints_ || node.constraints_->empty()) return;
        const auto& list = *node.constraints_;
        lists[1] = list.data();
        constraints[0] = list[0].get();
        if (list.size() > 1) constraints[1] = list[1].get();
    }

    static std::uint32_t& indexBegin(const Node& node) { return node.indexBegin_; }
    static std::uint32_t& indexEnd(const Node& node) { return node.indexEnd_; }
    static std::uint64_t& indexStamp(const Node& node) { return node.indexStamp_; }

    // The sphere around the node's geometry in world space; false without geometry.
    // Found afresh each time: the index that asks is itself rebuilt only when
    // something moved, and a node would otherwise carry the answer for it.
    static bool worldBounds(const Node& node, Vector3& centre, float& radius) {
        if (!node.geometry_) return false;
        const Matrix4 m = world(node);
        const BoundingBox box = node.geometry_->boundingBox();
        const Vector3 s = m.scalePart();
        centre = m.transformPoint((box.min + box.max) * 0.5f);
        radius = (box.max - box.min).length() * 0.5f * std::max({s.x, s.y, s.z});
        return true;
    }
};

}  // namespace scene::detail
