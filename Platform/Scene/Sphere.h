#pragma once
// A sphere centred on its node's origin. Drawn as a shaded disc, hit-tested
// exactly; a sphere whose material writes depth hides what lies behind it
// from nodes that read depth, even when it is itself invisible. Not textured
// like a globe: an image shows as a flat picture in the disc.

#include <memory>

#include "Platform/Scene/Geometry.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class PLATFORM_UI_API Sphere final : public Geometry {
public:
    static std::shared_ptr<Sphere> create(float radius);

    float radius() const { return radius_; }
    void setRadius(float radius);
    BoundingBox boundingBox() const override;

    explicit Sphere(float radius) : radius_(radius) { shape_ = Shape::sphere; }

private:
    float radius_;
};

}  // namespace scene
