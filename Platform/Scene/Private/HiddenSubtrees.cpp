#include "Platform/Scene/Private/HiddenSubtrees.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/NodeAccess.h"
#include "Platform/Scene/Private/SceneChanges.h"
#include "Platform/Scene/Private/SceneIndex.h"
#include "Platform/Scene/Sphere.h"

namespace scene::detail {

namespace {

bool passingOver = true;
constexpr std::size_t firstFrameHiders = 8;

// The subtree's shape, in the root's own units, with the root's own geometry
// at its origin.
void findShape(const Node& root, SubtreeShape& shape);

}  // namespace

Occluder occluderOf(const Drawable& drawable) {
    const auto* sphere = static_cast<const Sphere*>(drawable.geometry);
    const Vector3 s = drawable.world.scalePart();
    return {drawable.world.translationPart(), sphere->radius() * std::max({s.x, s.y, s.z}), drawable.node};
}

bool hidesBehind(const Drawable& drawable) {
    if (!GeometryShape::sphere(*drawable.geometry)) return false;
    const auto& m = drawable.geometry->firstMaterial();
    return !m || m->writesToDepthBuffer();
}

bool occluded(const std::vector<Occluder>& occluders, const Vector3& point, const Vector3& camera, const Node* self) {
    // In double: a marker on the sphere's surface near its rim lies where the
    // ray grazes the sphere, and the entry's square root of a near-zero
    // difference of large squares swings by more than the tolerance in float,
    // so a marker turning steadily past the rim would blink from frame to frame.
    const double tx = double{point.x} - camera.x, ty = double{point.y} - camera.y, tz = double{point.z} - camera.z;
    const double distance = std::sqrt(tx * tx + ty * ty + tz * tz);
    if (!(distance > 0)) return false;
    const double dx = tx / distance, dy = ty / distance, dz = tz / distance;
    for (const auto& o : occluders) {
        if (o.node == self) continue;
        const double ox = double{camera.x} - o.centre.x, oy = double{camera.y} - o.centre.y,
                     oz = double{camera.z} - o.centre.z;
        const double radius = o.radius;
        const double b = ox * dx + oy * dy + oz * dz;
        const double c = ox * ox + oy * oy + oz * oz - radius * radius;
        // From inside, a sphere shows only culled back faces, which write no depth.
        if (c < 0) continue;
        const double disc = b * b - c;
        if (disc <= 0) continue;
        const double entry = -b - std::sqrt(disc);
        // Things on the surface itself stay visible.
        if (entry > 0 && entry < distance - 1e-3 * radius) return true;
    }
    return false;
}

HiddenSubtrees::HiddenSubtrees(const Node* pointOfView, const std::vector<const Node*>& lastOccluders, bool firstFrame)
    : pointOfView_(pointOfView), lastOccluders_(lastOccluders), firstFrame_(firstFrame) {}

void HiddenSubtrees::setEnabled(bool enabled) { passingOver = enabled; }
bool HiddenSubtrees::enabled() { return passingOver; }

void HiddenSubtrees::listed(const Drawable& drawable) {
    if (firstFrame_) {
        // Every ball is tested against every cone: a scene of many spheres
        // keeps the first few.
        if (hiders_.size() >= firstFrameHiders || !hidesBehind(drawable)) return;
    } else {
        // The node first: the geometry is not yet in the cache.
        if (std::find(lastOccluders_.begin(), lastOccluders_.end(), drawable.node) == lastOccluders_.end()) return;
        if (!hidesBehind(drawable)) return;
    }
    hiders_.push_back(occluderOf(drawable));
    // What a hider looks like from the camera is the same for every ball;
    // before the walk first asks, the camera is not yet known.
    if (started_) addCone(hiders_.back());
}

bool HiddenSubtrees::passesOver(const Node& node) {
    if (hiders_.empty() || !pointOfView_ || !node.parent_) return false;
    // Each constraint keeps the node where it is; a bound on how long its axes
    // are together (the root of their summed squares) comes from the last one
    // that sets their length, or else from the transform proposed.
    const Node& parent = *node.parent_;
    std::optional<double> size;
    for (const auto& constraint : *node.constraints_) {
        if (!constraint) continue;
        switch (constraint->placement()) {
        case Constraint::Placement::keepsPositionAndSize: break;
        case Constraint::Placement::keepsPositionScaledAsParent:
            size = std::sqrt(3.0) * std::fabs(double{parent.scale_.x});
            break;
        default: return false;
        }
    }
    // Where the node is proposed: the translation of local × parent world,
    // which is the local transform's last row through the parent's world.
    const Matrix4 local = node.localTransform();
    const Matrix4 parentWorld = parent.computeWorld(false);
    const Vector4 origin = parentWorld.transform({local.m41, local.m42, local.m43, local.m44});
    const Vector3 position{origin.x, origin.y, origin.z};
    const std::uint64_t generation = shapeGeneration();
    if (!started_) start(generation);
    // A ball is hidden only if its centre is: the shape, which reads every
    // geometry and material of the subtree, is found only for subtrees that
    // may be hidden, and a change of shapes costs the frame after it those
    // behind the globe only, not all of them. A shape already known is tested
    // at once: the whole ball's test is the centre's, a little wider.
    SubtreeShape* known = node.shape_.get();
    if (!known || known->stamp != node.shapeStamp_ || known->generation != generation) {
        if (!hidden(position, 0)) return false;
        if (!known) {
            node.shape_ = std::make_unique<SubtreeShape>();
            known = node.shape_.get();
        }
        findShape(node, *known);
        known->stamp = node.shapeStamp_;
        known->generation = generation;
    }
    const SubtreeShape& shape = *known;
    if (!shape.provable) return false;
    if (!size) {
        const Matrix4 proposed = local * parentWorld;
        size = std::sqrt(double{proposed.m11} * proposed.m11 + double{proposed.m12} * proposed.m12 +
                         double{proposed.m13} * proposed.m13 + double{proposed.m21} * proposed.m21 +
                         double{proposed.m22} * proposed.m22 + double{proposed.m23} * proposed.m23 +
                         double{proposed.m31} * proposed.m31 + double{proposed.m32} * proposed.m32 +
                         double{proposed.m33} * proposed.m33);
    }
    if (!hidden(position, static_cast<float>(shape.reach * *size))) return false;
    if (!shape.folds.empty()) {
        // The position worked out here and the one the walk would give the
        // node may differ in their last bits: each text must fold for both.
        const float slack = 1e-4f * (1 + position.length());
        for (const Constraint* fold : shape.folds) {
            if (!fold->foldsWithParentNear(position, slack)) return false;
        }
    }
    ++passed_;
    return true;
}

void HiddenSubtrees::start(std::uint64_t shapes) {
    // The first time the walk asks: actions have been applied and the camera
    // walked (or else `exact` finds out).
    started_ = true;
    camera_ = NodeAccess::world(*pointOfView_).translationPart();
    shapes_ = shapes;
    listing_ = listingGeneration();
    for (const Occluder& hider : hiders_) addCone(hider);
}

void HiddenSubtrees::addCone(const Occluder& hider) {
    Cone cone;
    cone.x = hider.centre.x - camera_.x;
    cone.y = hider.centre.y - camera_.y;
    cone.z = hider.centre.z - camera_.z;
    cone.distance = std::sqrt(cone.x * cone.x + cone.y * cone.y + cone.z * cone.z);
    const double rho = hider.radius;
    // A sphere around the camera, or of no size, hides nothing from it.
    if (!(cone.distance > rho && rho > 0)) return;
    // The farthest a ray enters the sphere is where it grazes it.
    const double grazing = std::sqrt(cone.distance * cone.distance - rho * rho);
    cone.behind = grazing + 2e-3 * rho + 1e-4 * cone.distance;
    // The half angle it covers, with room to spare for rounding.
    const double angle = std::asin(rho / cone.distance) * (1 - 1e-3);
    cone.sine = std::sin(angle);
    cone.cosine = std::cos(angle);
    cones_.push_back(cone);
}

// A walk of every node would have placed what this one passed over as it
// stood when the walk came to it, as this one did: a block that moves it
// later changes nothing either way. But it reads shapes and depth tests, and
// the camera, once the walk is over, and a geometry given to a node then is
// the one drawn.
bool HiddenSubtrees::exact(const Vector3& camera) const {
    if (passed_ == 0) return true;
    return camera == camera_ && shapeGeneration() == shapes_ && listingGeneration() == listing_;
}

// Whether one sphere hides every point of the ball, as `occluded` finds for
// each: every ray from the camera into the ball enters the sphere, well
// before it reaches the ball. With room to spare for rounding: what is
// passed over must be what the culling would drop.
bool HiddenSubtrees::hidden(const Vector3& centre, float radius) const {
    const double r = radius * (1 + 1e-3) + 1e-4;
    const double px = centre.x - camera_.x, py = centre.y - camera_.y, pz = centre.z - camera_.z;
    const double distance = std::sqrt(px * px + py * py + pz * pz);
    if (!(distance > r) || !std::isfinite(distance)) return false;
    // The half angle the ball covers, as its sine and cosine.
    const double ballSine = std::min(1.0, r / distance);
    const double ballCosine = std::sqrt(1 - ballSine * ballSine);
    for (const Cone& cone : cones_) {
        if (!(distance - r > cone.behind)) continue;
        // The ball lies within the sphere's cone when the angle between their
        // centres and the ball's half angle together stay under the cone's: the
        // cone's half angle less the ball's is above zero and its cosine below
        // the cosine of the angle between the centres.
        if (!(ballSine < cone.sine)) continue;
        const double dot = px * cone.x + py * cone.y + pz * cone.z;
        const double cosine = std::clamp(dot / (distance * cone.distance), -1.0, 1.0);
        const double within = cone.cosine * ballCosine + cone.sine * ballSine;
        if (cosine > within) return true;
    }
    return false;
}

namespace {

struct ShapeFinder {
    SubtreeShape& shape;
    const Node& root;
    double reach = 0;

    void include(const Matrix4& toRoot, const Vector3& point) {
        const Vector3 p = toRoot.transformPoint(point);
        reach = std::max(reach, std::sqrt(double{p.x} * p.x + double{p.y} * p.y + double{p.z} * p.z));
    }

    // A text right under the root that folds while the root lies behind.
    bool folds(const Node& node, int depth) {
        if (depth != 1 || !node.childNodes().empty() || !node.geometry() || !GeometryShape::text(*node.geometry()))
            return false;
        const auto& list = *node.constraints();
        const auto& last = list.back();
        if (!last || last->placement() != Constraint::Placement::foldsBehindParent) return false;
        shape.folds.push_back(last.get());
        return true;
    }

    void visit(const Node& node, const Matrix4& toRoot, int depth) {
        if (!shape.provable) return;
        if (&node != &root && node.constraints() && !node.constraints()->empty()) {
            if (!folds(node, depth)) shape.provable = false;
            return;
        }
        if (const auto& geometry = node.geometry()) {
            if (GeometryShape::sphere(*geometry)) {
                // It would hide things itself, and the culling never drops a sphere.
                shape.provable = false;
                return;
            }
            for (const auto& material : geometry->materials()) {
                if (material && !material->readsFromDepthBuffer()) {
                    shape.provable = false;
                    return;
                }
            }
            // The points the culling tests: a cylinder's cap centres, a text's
            // origin; what else is drawn is tested within the geometry's box.
            if (GeometryShape::cylinder(*geometry)) {
                const float h = static_cast<const Cylinder&>(*geometry).height() / 2;
                include(toRoot, {0, h, 0});
                include(toRoot, {0, -h, 0});
            } else if (GeometryShape::text(*geometry)) {
                include(toRoot, {0, 0, 0});
            } else {
                const BoundingBox box = geometry->boundingBox();
                for (int corner = 0; corner < 8; ++corner) {
                    include(toRoot, {corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                     corner & 4 ? box.max.z : box.min.z});
                }
                include(toRoot, {0, 0, 0});
            }
        }
        for (const auto& child : node.childNodes()) visit(*child, NodeAccess::local(*child) * toRoot, depth + 1);
    }
};

void findShape(const Node& root, SubtreeShape& shape) {
    shape.provable = true;
    shape.folds.clear();
    ShapeFinder finder{shape, root};
    finder.visit(root, Matrix4::identity(), 0);
    shape.reach = static_cast<float>(finder.reach);
    if (!std::isfinite(shape.reach)) shape.provable = false;
}

}  // namespace

}  // namespace scene::detail
