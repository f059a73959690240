#pragma once
// A perspective camera, attached to the node it looks from (along that node's
// −z axis). The field of view is vertical, in degrees. Perspective only: no
// orthographic projection.

#include <memory>

#include "Platform/Core/Object.h"
#include "Platform/Scene/Math.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class PLATFORM_UI_API Camera final : public platform::Object {
public:
    static std::shared_ptr<Camera> create();

    double fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(double degrees);
    double zNear() const { return zNear_; }
    void setZNear(double zNear);
    double zFar() const { return zFar_; }
    void setZFar(double zFar);

    // Camera space to clip space for a view of the given width / height.
    Matrix4 projectionTransform(double aspectRatio) const;

    Camera() = default;

private:
    double fieldOfView_ = 60;
    double zNear_ = 1;
    double zFar_ = 100;
};

}  // namespace scene
