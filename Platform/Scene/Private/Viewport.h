#pragma once
// The camera's view of a scene at one view size: projection, unprojection and
// hit testing, shared by the scene view and its renderer. View coordinates are
// points with the origin top-left and y down; depth runs from 0 at the near
// plane to 1 at the far plane.

#include <memory>
#include <vector>

#include "Platform/Scene/HitTest.h"
#include "Platform/Scene/Math.h"

namespace scene {
class Node;
class Scene;
}  // namespace scene

namespace scene::detail {

class Viewport {
public:
    // `pointOfView` may be null: a default camera at the origin looking down −z.
    Viewport(const std::shared_ptr<Node>& pointOfView, double width, double height);

    // Inline: the renderer projects several points of every node on every frame.
    Vector3 project(const Vector3& world) const {
        const Vector4 clip = viewProjection_.transform({world.x, world.y, world.z, 1});
        if (clip.w == 0) return {0, 0, 0};
        const float nx = clip.x / clip.w, ny = clip.y / clip.w, nz = clip.z / clip.w;
        return {static_cast<float>((nx + 1) / 2 * width_), static_cast<float>((1 - ny) / 2 * height_), (nz + 1) / 2};
    }
    Vector3 unproject(const Vector3& viewPoint) const;
    // Camera-space distance in front of the camera (positive ahead).
    float depthOf(const Vector3& world) const { return -view_.transformPoint(world).z; }
    const Vector3& cameraPosition() const { return cameraPosition_; }
    const Matrix4& viewTransform() const { return view_; }
    double width() const { return width_; }
    double height() const { return height_; }

    std::vector<HitTestResult> hitTest(const Scene& scene, double x, double y, const HitTestOptions& options) const;

private:
    double width_;
    double height_;
    Matrix4 view_;
    Matrix4 viewProjection_;
    Matrix4 inverseViewProjection_;
    Vector3 cameraPosition_;
};

}  // namespace scene::detail
