#pragma once
// A node of the scene graph: a transform (position, orientation, scale, pivot)
// relative to its parent, ordered children, an optional geometry or camera,
// appearance (hidden, opacity, rendering order), constraints and running
// actions. Subclass it for node kinds of your own and tell them apart with
// std::dynamic_pointer_cast. Main thread only. Not a view: nodes are drawn by
// a SceneView showing their Scene.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/Scene/Geometry.h"
#include "Platform/Scene/Math.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class Action;
class Camera;
class Constraint;
class Scene;

namespace detail {
struct RunningAction;
struct NodeAccess;
struct SubtreeShape;
class ActionEngine;
class HiddenSubtrees;
}  // namespace detail

class PLATFORM_UI_API Node : public platform::Object {
public:
    using ConstraintList = std::vector<std::shared_ptr<Constraint>>;

    static std::shared_ptr<Node> create(std::shared_ptr<Geometry> geometry = nullptr);
    Node();
    ~Node() override;

    const std::string& name() const;
    void setName(std::string name);

    // The local transform is pivot⁻¹ × scale × orientation × translation.
    Vector3 position() const;
    void setPosition(const Vector3& position);
    Quaternion orientation() const;
    void setOrientation(const Quaternion& orientation);
    // Pitch (x), yaw (y), roll (z) in radians, applied roll first.
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& angles);
    Vector3 scale() const;
    void setScale(const Vector3& scale);
    Matrix4 pivot() const { return rare_ ? rare_->pivot : Matrix4::identity(); }
    void setPivot(const Matrix4& pivot);
    Matrix4 transform() const;
    // Takes the matrix apart into position, orientation and scale (no shear).
    void setTransform(const Matrix4& transform);
    // The local transform followed by the parent's world transform, with the
    // constraints of the node and its ancestors applied: what the next frame shows.
    Matrix4 worldTransform() const;
    Vector3 worldPosition() const { return worldTransform().translationPart(); }

    std::shared_ptr<Node> parent() const;
    // The parent without taking a reference to it, for constraint blocks and
    // other code that runs on every node of every frame (main thread only).
    Node* parentNode() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& childNodes() const { return children_; }
    // Takes the child from its old parent first.
    void addChildNode(const std::shared_ptr<Node>& child);
    void insertChildNode(const std::shared_ptr<Node>& child, std::size_t index);
    void removeFromParentNode();
    // The first descendant (depth first, in child order) with the name.
    std::shared_ptr<Node> childNodeWithName(const std::string& name, bool recursively = true) const;
    // The scene whose root this node hangs under, or null.
    std::shared_ptr<Scene> scene() const;

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // 0–1, multiplied down the tree.
    double opacity() const;
    void setOpacity(double opacity);
    // Greater orders draw later, over smaller ones.
    int renderingOrder() const { return renderingOrder_; }
    void setRenderingOrder(int order);

    const std::shared_ptr<Geometry>& geometry() const { return geometry_; }
    void setGeometry(std::shared_ptr<Geometry> geometry);
    const std::shared_ptr<Camera>& camera() const;
    void setCamera(std::shared_ptr<Camera> camera);

    // No list at all differs from an empty one: code that inserts into a
    // node's existing list leaves a node without one alone.
    const std::optional<ConstraintList>& constraints() const { return constraints_; }
    void setConstraints(std::optional<ConstraintList> constraints);

    // The box around the node's geometry and its children's boxes (moved by
    // their transforms), in the node's own coordinates; zero when empty.
    BoundingBox boundingBox() const;

    // Runs the action from now on. The completion runs once the action has
    // finished; a removed action never calls it.
    void runAction(const std::shared_ptr<Action>& action, std::function<void()> completion = {});
    // As above; an action already running under the key is removed first.
    void runAction(const std::shared_ptr<Action>& action, const std::string& key,
                   std::function<void()> completion = {});
    std::shared_ptr<Action> actionForKey(const std::string& key) const;
    bool hasActions() const;
    // Stops the actions where they are, dropping their completions.
    void removeAllActions();
    void removeActionForKey(const std::string& key);

private:
    friend class detail::ActionEngine;
    friend class detail::HiddenSubtrees;
    friend struct detail::NodeAccess;
    friend class Scene;

    void applyDueActions() const;
    Matrix4 localTransform() const;
    Matrix4 computeWorld(bool forceConstraints) const;
    void detachChild(Node* child);
    // Marks the subtrees of the node's ancestors, and the node's own when
    // `itself`, as changed in shape.
    void shapeChanged(bool itself);

    // What every frame reads comes first, so a node's hot state shares a few
    // cache lines: scenes of thousands of nodes are walked on every frame.
    mutable std::uint64_t worldGeneration_ = 0;
    mutable bool evaluating_ = false;
    bool hidden_ = false;
    int renderingOrder_ = 0;
    double opacity_ = 1.0;
    // Non-owning; the parent owns this node and clears the pointer when it
    // lets go of it or is destroyed, so it never dangles.
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::shared_ptr<Geometry> geometry_;
    std::optional<ConstraintList> constraints_;
    // Changes whenever anything under the node changes what a frame reads to
    // prove the subtree hidden, and what it found then.
    std::uint64_t shapeStamp_ = 1;
    mutable std::unique_ptr<detail::SubtreeShape> shape_;
    // Read by every accessor of the transform, which constraint blocks call.
    // Kept apart and made on the first action: most nodes never run one.
    using RunningActions = std::vector<std::shared_ptr<detail::RunningAction>>;
    const RunningActions& runningActions() const;
    RunningActions& runningActionsToChange();
    std::unique_ptr<RunningActions> actions_;
    // The local transform is not kept: it is a few products away from what
    // the node holds, and a globe's thousands of nodes would carry it twice.
    mutable Matrix4 world_;
    Vector3 scale_{1, 1, 1};
    Vector3 position_;
    Quaternion orientation_;
    // What few nodes set, kept apart so the thousands of nodes of a scene
    // that set none of it (a globe's markers) carry only a pointer for it.
    struct Rare {
        Matrix4 pivot;
        std::string name;
        std::shared_ptr<Camera> camera;
        std::weak_ptr<Scene> rootOf;
    };
    Rare& rare();
    std::unique_ptr<Rare> rare_;

    // This node's subtree in its scene's hit-test index.
    mutable std::uint32_t indexBegin_ = 0;
    mutable std::uint32_t indexEnd_ = 0;
    mutable std::uint64_t indexStamp_ = 0;
};

}  // namespace scene
