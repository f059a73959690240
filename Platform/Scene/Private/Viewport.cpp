/*
 * Turns points on the view into world positions through a camera, and finds the geometry under
 * such a point. The constructor derives the view and projection matrices once, and unproject runs
 * their inverse backwards. hitTest unprojects a pixel at the near and far depths to get a world
 * ray, rejects nodes by bounding sphere, then carries the ray into each remaining node's own space
 * for hitGeometry to pick an exact test. Those tests report a ray parameter and a local normal,
 * which hitTest turns back into world values, sorts by distance and trims to the search mode.
 */
#include "Platform/Scene/Private/Viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Scene/Camera.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/NodeAccess.h"
#include "Platform/Scene/Private/SceneIndex.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Text.h"

namespace scene::detail {

namespace {

// Infinity marks a miss, so a real hit compares as nearer without a separate flag, and hitTest can
// drop misses with isfinite.
constexpr float noHit = std::numeric_limits<float>::infinity();

// The direction need not have unit length: hitTest passes one stretched by the node's inverse
// transform, so the tests below must not assume a dot product of 1.
struct Ray {
    Vector3 origin;
    Vector3 direction;
};

struct LocalHit {
    float t = noHit;
    Vector3 normal;
};

// Slab test; the entry point, or the exit point when the ray starts inside.
LocalHit hitBox(const Ray& ray, const BoundingBox& box) {
    // Each axis narrows the interval [tmin, tmax] in which the ray is between that axis's two
    // faces. From (0, 0, 5) along (0, 0, -1) into a box of ±1, z gives 6 and 4, swapped to 4 and
    // 6: entry at t = 4 with normal (0, 0, 1).
    float tmin = -noHit, tmax = noHit;
    Vector3 enterNormal;
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by zero; it either misses outright or
        // is not limited by this axis.
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return {};
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        // Moving towards positive values the ray enters through the low face, whose outward normal
        // is negative; the swap below means the opposite direction.
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            enterNormal = {};
            (i == 0 ? enterNormal.x : i == 1 ? enterNormal.y : enterNormal.z) = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return {};
    }
    if (tmax < 0) return {};
    if (tmin >= 0) return {tmin, enterNormal};
    // The origin is inside the box, so the exit point is reported with a zero normal, which stays
    // zero in the world result.
    return {tmax, {}};
}

// Solves |origin + t·direction|² = radius² for a sphere centred on the local origin. From (0, 0,
// 5) along (0, 0, -1) with radius 1: a = 1, b = -10, c = 24, so the roots are 4 and 6 and the
// nearer is taken.
LocalHit hitSphere(const Ray& ray, float radius, bool cullBack) {
    const float a = ray.direction.dot(ray.direction);
    const float b = 2 * ray.origin.dot(ray.direction);
    const float c = ray.origin.dot(ray.origin) - radius * radius;
    const float disc = b * b - 4 * a * c;
    if (disc < 0 || a == 0) return {};
    const float root = std::sqrt(disc);
    const float t1 = (-b - root) / (2 * a);
    const float t2 = (-b + root) / (2 * a);
    if (t1 >= 0) return {t1, (ray.origin + ray.direction * t1) / radius};
    // Starting inside: only the inner (back) face is ahead.
    if (t2 >= 0 && !cullBack) return {t2, (ray.origin + ray.direction * t2) / -radius};
    return {};
}

// The cylinder stands on the y axis, centred on the origin. Both caps and both side crossings are
// offered to consider, which keeps the nearest one ahead of the origin and, when culling, drops
// surfaces facing away from the ray.
LocalHit hitCylinder(const Ray& ray, float radius, float height, bool cullBack) {
    LocalHit best;
    auto consider = [&](float t, const Vector3& normal) {
        if (t < 0 || t >= best.t) return;
        if (cullBack && normal.dot(ray.direction) > 0) return;
        best = {t, normal};
    };
    const float half = height / 2;
    if (ray.direction.y != 0) {
        for (float y : {half, -half}) {
            float t = (y - ray.origin.y) / ray.direction.y;
            Vector3 p = ray.origin + ray.direction * t;
            if (p.x * p.x + p.z * p.z <= radius * radius) consider(t, {0, y > 0 ? 1.0f : -1.0f, 0});
        }
    }
    const float a = ray.direction.x * ray.direction.x + ray.direction.z * ray.direction.z;
    // Zero means the ray runs along the axis: it can meet only the caps, and the quadratic below
    // would divide by zero.
    if (a > 0) {
        const float b = 2 * (ray.origin.x * ray.direction.x + ray.origin.z * ray.direction.z);
        const float c = ray.origin.x * ray.origin.x + ray.origin.z * ray.origin.z - radius * radius;
        const float disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const float root = std::sqrt(disc);
            for (float t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
                Vector3 p = ray.origin + ray.direction * t;
                // The roots belong to an endless cylinder, so crossings beyond the caps are
                // discarded.
                if (std::fabs(p.y) <= half) consider(t, Vector3{p.x, 0, p.z} / radius);
            }
        }
    }
    return best;
}

// Möller–Trumbore test: u and v are the hit's weights along e1 and e2, inside the triangle when
// neither is negative and their sum is at most 1. The normal follows the winding a, b, c and is
// not flipped for a hit from behind.
LocalHit hitTriangle(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, bool cullBack) {
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 normal = e1.cross(e2);
    if (cullBack && normal.dot(ray.direction) >= 0) return {};
    const Vector3 p = ray.direction.cross(e2);
    const float det = e1.dot(p);
    // The determinant vanishes when the ray lies parallel to the triangle's plane or the triangle
    // has no area.
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1 / det;
    const Vector3 s = ray.origin - a;
    const float u = s.dot(p) * inv;
    if (u < 0 || u > 1) return {};
    const Vector3 q = s.cross(e1);
    const float v = ray.direction.dot(q) * inv;
    if (v < 0 || u + v > 1) return {};
    const float t = e2.dot(q) * inv;
    if (t < 0) return {};
    return {t, normal.normalizedOrZero()};
}

LocalHit hitCustom(const Ray& ray, const Geometry& geometry, bool cullBack) {
    auto source = geometry.source(GeometrySource::Semantic::vertex);
    if (!source) return {};
    const auto& v = source->vectors();
    LocalHit best;
    auto triangle = [&](std::uint32_t i, std::uint32_t j, std::uint32_t k) {
        // Indices past the end of the vertex list drop their triangle instead of reading out of
        // bounds.
        if (i >= v.size() || j >= v.size() || k >= v.size()) return;
        auto hit = hitTriangle(ray, v[i], v[j], v[k], cullBack);
        if (hit.t < best.t) best = hit;
    };
    for (const auto& element : geometry.elements()) {
        if (!element) continue;
        const auto& idx = element->indices();
        if (element->primitiveType() == GeometryElement::PrimitiveType::triangles) {
            // Written as n + 2 < size because size - 2 would wrap round for lists shorter than
            // two; leftover indices that make no full triangle are ignored.
            for (std::size_t n = 0; n + 2 < idx.size(); n += 3) triangle(idx[n], idx[n + 1], idx[n + 2]);
        } else if (element->primitiveType() == GeometryElement::PrimitiveType::triangleStrip) {
            for (std::size_t n = 0; n + 2 < idx.size(); ++n) {
                if (n % 2 == 0) {
                    triangle(idx[n], idx[n + 1], idx[n + 2]);
                } else {
                    // Winding alternates along a strip, so odd triangles swap their first two
                    // corners to keep facing the same way: indices 0 1 2 3 give (0, 1, 2) and (2,
                    // 1, 3).
                    triangle(idx[n + 1], idx[n], idx[n + 2]);
                }
            }
        }
    }
    return best;
}

LocalHit hitGeometry(const Ray& ray, const Geometry& geometry, const HitTestOptions& options) {
    // The box stands in for the shape whatever its type, and back-face culling has no effect on
    // it.
    if (options.boundingBoxOnly) return hitBox(ray, geometry.boundingBox());
    if (auto* sphere = dynamic_cast<const Sphere*>(&geometry)) {
        return hitSphere(ray, sphere->radius(), options.backFaceCulling);
    }
    if (auto* cylinder = dynamic_cast<const Cylinder*>(&geometry)) {
        return hitCylinder(ray, cylinder->radius(), cylinder->height(), options.backFaceCulling);
    }
    // Flat text is a card in the z = 0 plane, hit from either side.
    if (dynamic_cast<const Text*>(&geometry)) {
        if (ray.direction.z == 0) return {};
        const float t = -ray.origin.z / ray.direction.z;
        if (t < 0) return {};
        const auto box = geometry.boundingBox();
        const Vector3 p = ray.origin + ray.direction * t;
        if (p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y) return {};
        return {t, {0, 0, ray.direction.z < 0 ? 1.0f : -1.0f}};
    }
    return hitCustom(ray, geometry, options.backFaceCulling);
}

}  // namespace

Viewport::Viewport(const std::shared_ptr<Node>& pointOfView, double width, double height)
    : width_(width), height_(height) {
    std::shared_ptr<Camera> camera = pointOfView ? pointOfView->camera() : nullptr;
    Matrix4 cameraWorld = pointOfView ? NodeAccess::world(*pointOfView) : Matrix4{};
    // The camera's scale does not zoom the view.
    const Vector3 s = cameraWorld.scalePart();
    Matrix4 unscaled = Matrix4::fromQuaternion(cameraWorld.rotationPart());
    unscaled.m41 = cameraWorld.m41;
    unscaled.m42 = cameraWorld.m42;
    unscaled.m43 = cameraWorld.m43;
    // With a zero scale on some axis the rotation is dropped and only the position is kept.
    if (s.x == 0 || s.y == 0 || s.z == 0) unscaled = Matrix4::translation(cameraWorld.translationPart());
    cameraPosition_ = unscaled.translationPart();
    view_ = unscaled.inverted();
    Camera fallback;
    const Camera& lens = camera ? *camera : fallback;
    const double aspect = height > 0 ? width / height : 1.0;
    // Translation sits in the fourth row, so vectors multiply from the left and the view has to
    // come first in the product.
    viewProjection_ = view_ * lens.projectionTransform(aspect);
    inverseViewProjection_ = viewProjection_.inverted();
}

// Takes pixels with y pointing down and a depth from 0 (near) to 1 (far), and maps them to -1…1
// before inverting the projection. In an 800 × 600 view, (200, 150) becomes (-0.5, 0.5). An empty
// view counts as its centre.
Vector3 Viewport::unproject(const Vector3& p) const {
    const float nx = width_ > 0 ? static_cast<float>(2 * p.x / width_ - 1) : 0;
    const float ny = height_ > 0 ? static_cast<float>(1 - 2 * p.y / height_) : 0;
    const float nz = 2 * p.z - 1;
    Vector4 world = inverseViewProjection_.transform({nx, ny, nz, 1});
    if (world.w == 0) return {0, 0, 0};
    return {world.x / world.w, world.y / world.w, world.z / world.w};
}

std::vector<HitTestResult> Viewport::hitTest(const Scene& scene, double x, double y,
                                             const HitTestOptions& options) const {
    struct Found {
        float distance;
        HitTestResult result;
    };
    std::vector<Found> found;
    const Vector3 nearPoint = unproject({static_cast<float>(x), static_cast<float>(y), 0});
    const Vector3 farPoint = unproject({static_cast<float>(x), static_cast<float>(y), 1});
    const Vector3 direction = (farPoint - nearPoint).normalizedOrZero();
    if (direction == Vector3{}) return {};

    const Node* root = options.rootNode ? options.rootNode.get() : scene.rootNode().get();
    const SceneIndex& index = SceneIndexAccess::index(scene);
    // A root from another tree is not in this scene's index: its subtree is walked instead.
    std::uint32_t begin = 0, end = 0;
    // The node's begin and end positions mean something only for the index whose stamp it carries.
    if (NodeAccess::indexStamp(*root) == index.stamp) {
        begin = NodeAccess::indexBegin(*root);
        end = NodeAccess::indexEnd(*root);
    }
    std::vector<SceneIndex::Entry> walked;
    if (NodeAccess::indexStamp(*root) != index.stamp) {
        std::vector<const Node*> stack{root};
        while (!stack.empty()) {
            const Node* node = stack.back();
            stack.pop_back();
            const auto& children = node->childNodes();
            // Pushed in reverse so that children pop in their own order; ties in distance and the
            // any mode depend on that order.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
            Vector3 centre;
            float radius;
            if (NodeAccess::worldBounds(*node, centre, radius)) walked.push_back({node, centre, radius});
        }
    }
    // If the walk found nothing, begin and end are still 0, so the index range used here is empty
    // too.
    const SceneIndex::Entry* first = walked.empty() ? index.entries.data() + begin : walked.data();
    const SceneIndex::Entry* last = walked.empty() ? index.entries.data() + end : walked.data() + walked.size();

    for (const SceneIndex::Entry* entry = first; entry != last; ++entry) {
        // The bounding sphere first: most nodes are nowhere near the ray.
        const float radius = entry->radius * 1.001f + 1e-5f;
        const Vector3 toCentre = entry->centre - nearPoint;
        const float along = toCentre.dot(direction);
        // Squared distance from the centre to the ray's line, by Pythagoras. A centre at (3, 0,
        // -10) from the near point, seen along -z, gives 109 - 100 = 9, so a radius of 2 is
        // skipped.
        const float off2 = toCentre.dot(toCentre) - along * along;
        if (off2 > radius * radius || along < -radius) continue;
        const Node* node = entry->node;
        if (options.ignoreHiddenNodes) {
            bool hidden = false;
            // Hidden ancestors count up to and including the search root; those above it are not
            // looked at.
            for (const Node* up = node; up && !hidden; up = up == root ? nullptr : up->parent().get()) {
                hidden = up->isHidden();
            }
            if (hidden) continue;
        }

        const auto& geometry = node->geometry();
        const Matrix4 world = NodeAccess::world(*node);
        const Matrix4 inverse = world.inverted();
        // The direction is left unnormalized, so t measures the same step along the local and the
        // world ray.
        Ray local{inverse.transformPoint(nearPoint), inverse.transformVector(direction)};
        LocalHit hit = hitGeometry(local, *geometry, options);
        if (!std::isfinite(hit.t)) continue;
        const Vector3 localPoint = local.origin + local.direction * hit.t;
        const Vector3 worldPoint = world.transformPoint(localPoint);
        // Normals follow the inverse transpose.
        const Vector3 n = hit.normal;
        const Vector3 worldNormal = Vector3{inverse.m11 * n.x + inverse.m12 * n.y + inverse.m13 * n.z,
                                            inverse.m21 * n.x + inverse.m22 * n.y + inverse.m23 * n.z,
                                            inverse.m31 * n.x + inverse.m32 * n.y + inverse.m33 * n.z}
                                        .normalizedOrZero();
        // Results share ownership of their node, while the entries hold plain pointers; a node
        // that no shared_ptr owns is left out.
        auto shared = std::static_pointer_cast<Node>(const_cast<Node*>(node)->weak_from_this().lock());
        if (!shared) continue;
        found.push_back({(worldPoint - nearPoint).length(), {shared, worldPoint, localPoint, worldNormal}});
        // Stops at the first hit in traversal order, which need not be the nearest.
        if (options.searchMode == HitTestOptions::SearchMode::any) break;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.distance < b.distance; });
    // The size check matters: resize(1) on an empty list would add a blank result.
    if (options.searchMode != HitTestOptions::SearchMode::all && found.size() > 1) found.resize(1);
    std::vector<HitTestResult> results;
    results.reserve(found.size());
    for (auto& f : found) results.push_back(std::move(f.result));
    return results;
}

}  // namespace scene::detail
