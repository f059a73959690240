#pragma once
// Constraints adjust a node's world transform on every frame, after actions
// and before drawing, in the order of the node's list; each one receives what
// the ones before it produced. A parent's constraints run before its
// children's, so a child sees its parent's constrained transform. The result
// lasts for that frame only: the node's own position, orientation and scale
// are not changed. Not for physics or layout: constraints see only the node
// and the transform proposed for it.

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Core/Object.h"
#include "Platform/Scene/Math.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class Node;

class PLATFORM_UI_API Constraint : public platform::Object {
public:
    // The node's world transform after this constraint, given the proposed one.
    virtual Matrix4 apply(Node& node, const Matrix4& proposedWorldTransform) = 0;

    // What a frame may take for granted about the constraint without running
    // it. A frame passes over a subtree it proves to draw nothing (behind a
    // sphere that hides it, labels folded away), and its constraints then do
    // not run that frame; only constraints that declare what they do make the
    // proof possible. Nothing is taken for granted unless declared.
    enum class Placement : std::uint8_t {
        unknown,
        // Keeps the proposed position; no axis grows longer than the proposed ones are together.
        keepsPositionAndSize,
        // Keeps the proposed position; the axes are as long as the parent's own x scale.
        keepsPositionScaledAsParent,
        // The node folds to nothing while its parent's world position lies at a
        // negative z, as long as the flag (if any) is set. Only a text without
        // children is passed over so.
        foldsBehindParent,
    };
    Placement placement() const { return placement_; }
    const bool* foldCondition() const { return foldCondition_.get(); }
    // The flag is read on every frame; the constraint keeps it alive.
    void declare(Placement placement, std::shared_ptr<const bool> foldCondition = nullptr);

private:
    Placement placement_ = Placement::unknown;
    std::shared_ptr<const bool> foldCondition_;
};

// Turns the node so that its −z axis points at the target node, keeping its
// world position and scale, with +y kept as close to world up as possible.
class PLATFORM_UI_API LookAtConstraint final : public Constraint {
public:
    static std::shared_ptr<LookAtConstraint> create(const std::shared_ptr<Node>& target);

    std::shared_ptr<Node> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<Node>& target);
    Matrix4 apply(Node& node, const Matrix4& proposedWorldTransform) override;

private:
    std::weak_ptr<Node> target_;
    const Node* targetAddress_ = nullptr;
};

// A world-space constraint given as a block: (node, proposed world transform)
// → the world transform to use. The block may change materials and opacity
// while it runs (they take effect in the same frame).
class PLATFORM_UI_API TransformConstraint final : public Constraint {
public:
    using Block = std::function<Matrix4(Node& node, const Matrix4& proposedWorldTransform)>;
    static std::shared_ptr<TransformConstraint> create(Block block);

    Matrix4 apply(Node& node, const Matrix4& proposedWorldTransform) override;

    explicit TransformConstraint(Block block) : block_(std::move(block)) {}

private:
    Block block_;
};

}  // namespace scene
