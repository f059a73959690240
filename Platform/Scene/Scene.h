#pragma once
// A scene: the root of a node tree that a SceneView shows. `update` brings
// the tree up to the present: actions that are due, then every node's
// constraints, parents before children. Views call it before each frame,
// hit test and projection; code that reads world transforms directly does not
// need to.

#include <cstdint>
#include <memory>

#include "Platform/Core/Object.h"

namespace scene {

class Node;

class Scene final : public platform::Object {
public:
    static std::shared_ptr<Scene> create();

    const std::shared_ptr<Node>& rootNode() const { return root_; }

    // Applies due actions and evaluates all constraints.
    void update();
    // As `update`, but only when something moved since the last evaluation
    // or actions are running.
    void updateIfNeeded();

    Scene() = default;

private:
    std::shared_ptr<Node> root_;
    std::uint64_t evaluatedGeneration_ = 0;
};

}  // namespace scene
