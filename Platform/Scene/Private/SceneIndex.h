#pragma once
// A flat list of a scene's geometry nodes in depth-first order with their
// world bounding spheres, rebuilt when anything moved. Hit tests scan it
// instead of walking thousands of scattered nodes; each node knows the range
// its subtree covers, so a search under one node scans only that range.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Scene/Math.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/SceneChanges.h"
#include "Platform/Scene/Scene.h"

namespace scene {
class Node;
}

namespace scene::detail {

class HiddenSubtrees;

struct SceneIndex {
    struct Entry {
        const Node* node;
        Vector3 centre;
        float radius;
    };
    std::vector<Entry> entries;
    std::uint64_t generation = 0;
    // Where the last walk over the scene found each node and what it reads
    // through it, in walk order. Only ever prefetched, never read through: the
    // next walk asks for memory some steps ahead of where it is, and a tree
    // that changed meanwhile costs nothing but wasted requests.
    struct Step {
        const void* node;
        const void* lists[2];
        const void* constraints[2];
        // What proving the node hidden reads: its subtree's shape and the
        // constraint its label folds by.
        const void* shape = nullptr;
        const void* fold = nullptr;
    };
    std::vector<Step> walk;
    // Distinguishes this index's stamps on nodes from other scenes' indexes.
    std::uint64_t stamp = 0;
};

// A node the renderer draws: visible, with geometry, its opacity multiplied
// down the tree and its world transform after constraints.
// What is drawn of the node is copied here as the walk lists it, so drawing
// reads this list and the geometries but never the nodes, which lie scattered
// in memory.
struct Drawable {
    const Node* node;
    double opacity;
    Matrix4 world;
    // The node's geometry and rendering order when the walk ended: a
    // constraint block that changed a node listed before it has the list
    // brought up to date.
    const Geometry* geometry = nullptr;
    int renderingOrder = 0;
};

// Lets a list with room for half as much again as `used` give the rest back,
// keeping room for a quarter more than `used`, and its first `used` elements:
// a list keeps room for what it holds now, not for the most it ever held.
// Lists of a few hundred elements keep what they have.
template <class T>
void keepRoomFor(std::vector<T>& list, std::size_t used) {
    if (list.capacity() < 1024 || list.capacity() * 2 <= used * 3) return;
    std::vector<T> kept;
    kept.reserve(used + used / 4);
    kept.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(used, list.size())));
    list.swap(kept);
}

struct SceneIndexAccess {
    // The index, brought up to date.
    static const SceneIndex& index(const Scene& scene);
    // Whether the index is up to date: no node moved since it was made.
    static bool current(const Scene& scene) {
        return scene.index_->stamp != 0 && scene.index_->generation == transformGeneration();
    }
    // Scene::update, listing what is to be drawn on the same walk, but for
    // what `hidden` passes over.
    static void update(Scene& scene, std::vector<Drawable>& drawables, HiddenSubtrees* hidden = nullptr) {
        const std::uint64_t listed = listingGeneration();
        scene.evaluate(&drawables, hidden);
        // A geometry replaced during the walk may be gone, and a node that
        // lost its geometry has nothing to draw.
        if (listingGeneration() != listed) {
            for (auto& drawable : drawables) {
                drawable.geometry = drawable.node->geometry().get();
                drawable.renderingOrder = drawable.node->renderingOrder();
            }
            std::erase_if(drawables, [](const Drawable& drawable) { return drawable.geometry == nullptr; });
        }
    }
};

}  // namespace scene::detail
