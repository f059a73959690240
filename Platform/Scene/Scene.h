#pragma once
// A scene: the root of a node tree that a SceneView shows. `update` brings
// the tree up to the present: actions that are due, then every node's
// constraints, parents before children. Views call it before each frame,
// hit test and projection; code that reads world transforms directly does not
// need to. Not a view: SceneView draws a scene.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class Node;

namespace detail {
struct SceneIndex;
struct SceneIndexAccess;
struct Drawable;
class HiddenSubtrees;
}  // namespace detail

class PLATFORM_UI_API Scene final : public platform::Object {
public:
    static std::shared_ptr<Scene> create();

    const std::shared_ptr<Node>& rootNode() const { return root_; }

    // Applies due actions and evaluates all constraints.
    void update();
    // As `update`, but only when something moved since the last evaluation,
    // running actions included.
    void updateIfNeeded();

    Scene();
    ~Scene() override;

private:
    friend struct detail::SceneIndexAccess;
    // Lists what is drawn into `drawables`, if given, leaving out what `passOver` passes over.
    void evaluate(std::vector<detail::Drawable>* drawables, detail::HiddenSubtrees* passOver = nullptr);
    std::shared_ptr<Node> root_;
    std::uint64_t evaluatedGeneration_ = 0;
    // Where each node's geometry lies in world space, for hit tests.
    std::unique_ptr<detail::SceneIndex> index_;
};

}  // namespace scene
