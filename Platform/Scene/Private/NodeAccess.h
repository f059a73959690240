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
    static double ownOpacity(const Node& node) { return node.opacity_; }

    // Evaluating a node reads its constraint list, then each constraint
    // (where a block keeps what it calls), and its list of children: asked
    // for in two steps, a node or two apart, so no read waits on memory. Each
    // step reads only what the step before asked for.
    static void prefetchLists(const Node& node) {
        if (node.constraints_) __builtin_prefetch(node.constraints_->data());
        // The walk reads the children next, from a list of their own.
        if (!node.children_.empty()) __builtin_prefetch(node.children_.data());
    }
    static void prefetchConstraints(const Node& node) {
        if (!node.constraints_) return;
        const auto& list = *node.constraints_;
        const std::size_t count = std::min<std::size_t>(list.size(), 4);
        for (std::size_t i = 0; i < count; ++i) {
            const auto* constraint = reinterpret_cast<const char*>(list[i].get());
            __builtin_prefetch(constraint);
            __builtin_prefetch(constraint + 32);
        }
    }

    static std::uint32_t& indexBegin(const Node& node) { return node.indexBegin_; }
    static std::uint32_t& indexEnd(const Node& node) { return node.indexEnd_; }
    static std::uint64_t& indexStamp(const Node& node) { return node.indexStamp_; }

    // The sphere around the node's geometry in world space; false without geometry.
    static bool worldBounds(const Node& node, Vector3& centre, float& radius) {
        if (!node.geometry_) return false;
        const auto generation = transformGeneration();
        if (node.boundsGeneration_ != generation) {
            const Matrix4 m = world(node);
            const BoundingBox box = node.geometry_->boundingBox();
            const Vector3 s = m.scalePart();
            node.boundsCentre_ = m.transformPoint((box.min + box.max) * 0.5f);
            node.boundsRadius_ = (box.max - box.min).length() * 0.5f * std::max({s.x, s.y, s.z});
            node.boundsGeneration_ = generation;
        }
        centre = node.boundsCentre_;
        radius = node.boundsRadius_;
        return true;
    }
};

}  // namespace scene::detail
