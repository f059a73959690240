#pragma once
// Change counters shared by the scene graph's classes (main thread only).
// Transform changes invalidate every cached world transform at once, which is
// cheaper than walking subtrees on each change; content changes tell a scene
// view that its last frame is out of date.

#include <cstdint>
#include <memory>

namespace scene {
class Node;
}

namespace scene::detail {

std::uint64_t transformGeneration();
std::uint64_t contentGeneration();
// Counts changes to what the renderer copies from a node as it lists it:
// its geometry and rendering order.
std::uint64_t listingGeneration();
void listingChanged();
// Positions, orientations, scales, pivots, parents, constraints, cameras.
void transformsChanged();
// Anything else that is drawn: geometry, materials, opacity, hidden.
void contentChanged();
// Counts changes to what a frame reads of a subtree to prove it hidden that
// no node knows of: geometries' sizes and materials, text, and what
// constraints declare. Nodes' own changes stamp their ancestors instead.
std::uint64_t shapeGeneration();
void shapeChanged();
// Told (at most once per turn is up to it) that content changed; the scene
// views use it to ask for a frame.
void setContentObserver(void (*observer)());

// A scene evaluation in progress walks the tree with plain pointers; nodes
// detached meanwhile are kept alive until it ends.
bool evaluating();
void keepUntilEvaluated(std::shared_ptr<Node> node);
void beginEvaluation();
void endEvaluation();

}  // namespace scene::detail
