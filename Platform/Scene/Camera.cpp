#include "Platform/Scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

std::shared_ptr<Camera> Camera::create() { return std::make_shared<Camera>(); }

void Camera::setFieldOfView(double degrees) {
    fieldOfView_ = degrees;
    detail::transformsChanged();
}

void Camera::setZNear(double zNear) {
    zNear_ = zNear;
    detail::transformsChanged();
}

void Camera::setZFar(double zFar) {
    zFar_ = zFar;
    detail::transformsChanged();
}

Matrix4 Camera::projectionTransform(double aspectRatio) const {
    const double fov = std::clamp(fieldOfView_, 1e-3, 179.0) * std::numbers::pi / 180.0;
    const double f = 1.0 / std::tan(fov / 2);
    const double aspect = aspectRatio > 0 ? aspectRatio : 1.0;
    const double n = zNear_ > 0 ? zNear_ : 1e-3;
    const double far = zFar_ > n ? zFar_ : n + 1e-3;
    // Row-vector form of the usual perspective matrix: clip z runs from −w at
    // the near plane to +w at the far plane.
    Matrix4 m;
    m.m11 = static_cast<float>(f / aspect);
    m.m22 = static_cast<float>(f);
    m.m33 = static_cast<float>((far + n) / (n - far));
    m.m34 = -1;
    m.m43 = static_cast<float>(2 * far * n / (n - far));
    m.m44 = 0;
    return m;
}

}  // namespace scene
