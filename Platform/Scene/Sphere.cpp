#include "Platform/Scene/Sphere.h"

#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

std::shared_ptr<Sphere> Sphere::create(float radius) {
    auto sphere = std::make_shared<Sphere>(radius);
    sphere->addDefaultMaterial();
    return sphere;
}

void Sphere::setRadius(float radius) {
    radius_ = radius;
    detail::shapeChanged();
    detail::transformsChanged();
}

BoundingBox Sphere::boundingBox() const { return {{-radius_, -radius_, -radius_}, {radius_, radius_, radius_}}; }

}  // namespace scene
