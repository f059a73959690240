#include "Platform/Scene/Cylinder.h"

#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

std::shared_ptr<Cylinder> Cylinder::create(float radius, float height) {
    auto cylinder = std::make_shared<Cylinder>(radius, height);
    cylinder->addDefaultMaterial();
    return cylinder;
}

void Cylinder::setRadius(float radius) {
    radius_ = radius;
    detail::shapeChanged();
    detail::transformsChanged();
}

void Cylinder::setHeight(float height) {
    height_ = height;
    detail::shapeChanged();
    detail::transformsChanged();
}

BoundingBox Cylinder::boundingBox() const {
    return {{-radius_, -height_ / 2, -radius_}, {radius_, height_ / 2, radius_}};
}

}  // namespace scene
