#pragma once
// Subtrees a frame's scene walk passes over because they provably draw
// nothing: a globe hides half its markers, and walking one (its constraints,
// its children's transforms, its label's placement) costs more than the rest
// of its share of the frame. A node is passed over, with everything under it,
// only when
// - each of its constraints declares that it keeps the node's position and
//   how long it leaves its axes, so where it lands and how far its subtree
//   reaches are known without running them;
// - everything under it is plain (no constraints, no spheres, every material
//   tested against the depth of what hides it), but for texts right under it
//   that declare they fold away while it lies behind the globe, and do;
// - a sphere that hid things in the last frame (in a renderer's first frame,
//   one listed before it), and is drawn again in this one, hides the whole
//   ball holding every point the renderer's culling tests of what the subtree
//   draws (a cap's centre, a text's origin, a custom shape's box), so the
//   culling would drop each thing in it.
// The walk that passes over something checks afterwards that no constraint
// block changed a shape, a depth test or a geometry meanwhile (which the
// drawing reads after the walk), and that the camera is where the frame draws from;
// otherwise the frame walks the whole scene again, as those blocks left it.
// Private to Platform/Scene.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Scene/Geometry.h"
#include "Platform/Scene/Math.h"

namespace scene {
class Constraint;
class Node;
}  // namespace scene

namespace scene::detail {

struct Drawable;

// Tells shapes apart without a cast per node.
struct GeometryShape {
    static bool cylinder(const Geometry& geometry) { return geometry.shape_ == Geometry::Shape::cylinder; }
    static bool sphere(const Geometry& geometry) { return geometry.shape_ == Geometry::Shape::sphere; }
    static bool text(const Geometry& geometry) { return geometry.shape_ == Geometry::Shape::text; }
};

// A sphere that hides what lies behind it.
struct Occluder {
    Vector3 centre;
    float radius;
    const Node* node;
};

// The sphere a drawable with a sphere geometry hides things behind: one
// function for the renderer's culling and for the walk, so both find the
// very same sphere.
Occluder occluderOf(const Drawable& drawable);

// Whether a drawable is a sphere that hides what lies behind it (one without a
// material hides too), as the culling, the walk and the listing all take it.
bool hidesBehind(const Drawable& drawable);

// Whether a point lies behind one of the spheres, seen from the camera; a
// sphere never hides what belongs to its own node.
bool occluded(const std::vector<Occluder>& occluders, const Vector3& point, const Vector3& camera, const Node* self);

// What the walk reads of a subtree to prove it hidden, kept on its root
// until anything under it changes.
struct SubtreeShape {
    // The root's shape stamp and the shape generation it was found at.
    std::uint64_t stamp = 0;
    std::uint64_t generation = 0;
    // Whether the subtree is plain enough to be proved hidden at all.
    bool provable = false;
    // How far from the root's origin any point lies that the culling tests of
    // what it draws, in its own units.
    float reach = 0;
    // The constraints that fold the texts right under the root.
    std::vector<const Constraint*> folds;
};

class HiddenSubtrees {
public:
    // `lastOccluders`: the spheres that hid something in the last frame. A
    // renderer's first frame has none, and takes the first spheres it lists.
    HiddenSubtrees(const Node* pointOfView, const std::vector<const Node*>& lastOccluders, bool firstFrame = false);

    // The walk lists a drawable: a sphere of the last frame's is known to hide
    // again; in a first frame, any sphere that hides (the culling tests the
    // same ones).
    void listed(const Drawable& drawable);
    // Whether the walk may leave out the node, which has constraints, and
    // all under it. Its parent has been walked.
    bool passesOver(const Node& node);
    // How many subtrees the walk left out.
    std::size_t passedOver() const { return passed_; }
    // Whether the frame drawn from `camera` may use the walk: nothing it left
    // out could have been drawn.
    bool exact(const Vector3& camera) const;

    // Off: frames walk every node (tests compare the two).
    static void setEnabled(bool enabled);
    static bool enabled();

private:
    // A hider as seen from the camera: where it lies, how far behind it a
    // ball must lie, and the cone it covers.
    struct Cone {
        double x = 0, y = 0, z = 0;
        double distance = 0;
        double behind = 0;
        double sine = 0, cosine = 1;
    };

    void start(std::uint64_t shapes);
    // The hider's cone, unless it can hide nothing from the camera.
    void addCone(const Occluder& hider);
    bool hidden(const Vector3& centre, float radius) const;

    const Node* pointOfView_;
    const std::vector<const Node*>& lastOccluders_;
    bool firstFrame_;
    std::vector<Occluder> hiders_;
    std::vector<Cone> cones_;
    bool started_ = false;
    Vector3 camera_;
    std::uint64_t shapes_ = 0;
    std::uint64_t listing_ = 0;
    std::size_t passed_ = 0;
};

}  // namespace scene::detail
