#pragma once
// Constraints adjust a node's world transform on every frame, after actions
// and before drawing, in the order of the node's list; each one receives what
// the ones before it produced. A parent's constraints run before its
// children's, so a child sees its parent's constrained transform. The result
// lasts for that frame only: the node's own position, orientation and scale
// are not changed. Not for physics or layout: constraints see only the node
// and the transform proposed for it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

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
        // negative z (or wherever foldsWithParentNear says), as long as the flag
        // (if any) is set. Only a text without children is passed over so.
        foldsBehindParent,
    };
    Placement placement() const { return placement_; }
    const bool* foldCondition() const { return foldCondition_.get(); }
    // For a constraint that folds behind its parent: whether it folds the node
    // wherever within `slack` of `parentPosition` its parent's world position
    // lies. By default, while the flag is set and all of those lie at a negative
    // z; a constraint that folds in more places may say so (it must fold there).
    virtual bool foldsWithParentNear(const Vector3& parentPosition, float slack) const;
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
    // A block given as written (a lambda) that is small enough lives inside
    // the constraint rather than in an allocation of its own: a frame runs
    // the blocks of a globe's thousands of markers and labels, and each
    // scattered allocation it reads is one more wait on memory.
    template <class F,
              std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, Block> &&
                                   std::is_invocable_r_v<Matrix4, std::remove_cvref_t<F>&, Node&, const Matrix4&>,
                               int> = 0>
    static std::shared_ptr<TransformConstraint> create(F&& block) {
        using Held = std::remove_cvref_t<F>;
        if constexpr (fitsInside<Held>()) {
            auto constraint = std::make_shared<TransformConstraint>(Inside{});
            constraint->hold<Held>(std::forward<F>(block));
            return constraint;
        } else {
            return create(Block(std::forward<F>(block)));
        }
    }

    Matrix4 apply(Node& node, const Matrix4& proposedWorldTransform) override;

    explicit TransformConstraint(Block block);
    ~TransformConstraint() override;

private:
    // Room for a block's captures: a weak and a strong reference, an address
    // and a vector fit, as do a std::function's own few words.
    static constexpr std::size_t roomInside = 64;
    template <class Held>
    static constexpr bool fitsInside() {
        return sizeof(Held) <= roomInside && alignof(Held) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Held>;
    }
    template <class Held, class F>
    void hold(F&& block) {
        ::new (static_cast<void*>(room_)) Held(std::forward<F>(block));
        call_ = [](void* held, Node& node, const Matrix4& proposed) -> Matrix4 {
            return (*static_cast<Held*>(held))(node, proposed);
        };
        destroy_ = [](void* held) { static_cast<Held*>(held)->~Held(); };
    }

    struct Inside {};

public:
    // For make_shared only: the tag cannot be named outside.
    explicit TransformConstraint(Inside) {}

private:
    alignas(std::max_align_t) unsigned char room_[roomInside];
    // Null for an empty block, which keeps the proposed transform.
    Matrix4 (*call_)(void*, Node&, const Matrix4&) = nullptr;
    void (*destroy_)(void*) = nullptr;
};

}  // namespace scene
