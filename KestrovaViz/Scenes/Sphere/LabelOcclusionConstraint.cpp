#include "KestrovaViz/Scenes/Sphere/LabelOcclusionConstraint.h"

#include <algorithm>
#include <cmath>

#include "Platform/Scene/Node.h"

namespace viz {

namespace {

// Whether the line of sight from the camera to `point` enters the sphere
// before it arrives there. A point on the surface facing the camera stays in
// view: the line meets the sphere only where it ends. In double: near the rim
// the line grazes the sphere, and in float the entry's square root of a
// near-zero difference of large squares swings by more than the tolerance, so
// a label turning steadily past the rim would blink from frame to frame.
//
// With `slack`, whether every point within it of `point` is: the line of sight
// then enters a sphere smaller by the slack, well before the point. The line to
// a point nearby passes within the slack of where that one enters, inside the
// globe, and enters the globe no later.
bool behindSphere(const scene::Vector3& camera, const scene::Vector3& point, const scene::Vector3& centre, float radius,
                  double slack = 0) {
    const double tx = double{point.x} - camera.x, ty = double{point.y} - camera.y, tz = double{point.z} - camera.z;
    const double distance = std::sqrt(tx * tx + ty * ty + tz * tz);
    if (!(distance > slack)) return false;
    const double dx = tx / distance, dy = ty / distance, dz = tz / distance;
    const double ox = double{camera.x} - centre.x, oy = double{camera.y} - centre.y, oz = double{camera.z} - centre.z;
    const double r = radius;
    const double inner = r - slack;
    if (!(inner > 0)) return false;
    const double b = ox * dx + oy * dy + oz * dz;
    const double c = ox * ox + oy * oy + oz * oz - r * r;
    // A camera inside the globe sees its markers from within.
    if (c < 0) return false;
    const double disc = b * b - (ox * ox + oy * oy + oz * oz - inner * inner);
    if (disc <= 0) return false;
    const double entry = -b - std::sqrt(disc);
    return entry > 0 && entry < distance - 1e-3 * r - 2 * slack;
}

bool folded(const scene::Matrix4& m) { return m.m11 == 0 && m.m12 == 0 && m.m13 == 0; }

}  // namespace

std::shared_ptr<LabelOcclusionConstraint> LabelOcclusionConstraint::create(std::shared_ptr<scene::Node> camera,
                                                                           std::shared_ptr<scene::Node> globe,
                                                                           float globeRadius,
                                                                           std::shared_ptr<const bool> hides) {
    return std::make_shared<LabelOcclusionConstraint>(std::move(camera), std::move(globe), globeRadius,
                                                      std::move(hides));
}

LabelOcclusionConstraint::LabelOcclusionConstraint(std::shared_ptr<scene::Node> camera,
                                                   std::shared_ptr<scene::Node> globe, float globeRadius,
                                                   std::shared_ptr<const bool> hides)
    : camera_(std::move(camera)), globe_(std::move(globe)), globeRadius_(globeRadius) {
    // It folds the label at least wherever the style's rule does, so a frame
    // may still pass over a marker behind the globe with its label.
    declare(Placement::foldsBehindParent, std::move(hides));
}

bool LabelOcclusionConstraint::foldsWithParentNear(const scene::Vector3& parentPosition, float slack) const {
    const bool* hides = foldCondition();
    if ((hides && !*hides) || !camera_ || !globe_) return false;
    if (parentPosition.z < -slack) return true;
    const scene::Matrix4 globe = globe_->worldTransform();
    const scene::Vector3 s = globe.scalePart();
    return behindSphere(camera_->worldTransform().translationPart(), parentPosition, globe.translationPart(),
                        globeRadius_ * std::max({s.x, s.y, s.z}), slack);
}

scene::Matrix4 LabelOcclusionConstraint::apply(scene::Node& node, const scene::Matrix4& proposed) {
    if (folded(proposed)) return proposed;
    // The label folds just where the constraint says it does: the frames that pass over hidden markers rely on it.
    const scene::Node* marker = node.parentNode();
    if (!marker || !foldsWithParentNear(marker->worldTransform().translationPart(), 0)) return proposed;
    // Folded where it stands, as the style folds it: no width, nothing drawn, nothing hit.
    scene::Matrix4 result = proposed;
    result.m11 = result.m12 = result.m13 = 0;
    return result;
}

}  // namespace viz
