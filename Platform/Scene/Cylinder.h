#pragma once
// A cylinder along its node's y axis, centred on the origin. Its materials
// are, in order, the side wall, the top cap (+y) and the bottom cap (−y);
// reordering the list swaps what the caps show. Caps are drawn as discs
// (ellipses when seen at an angle) with their material's image or colour; the
// side wall is not drawn.
//
// Cap images: on the top cap the image's rightward direction runs along +z
// and its downward direction along −x; on the bottom cap rightward runs along
// −z and downward along −x, so each reads the right way round from its own side.
// Not for solid columns: without a drawn wall it reads as two discs.

#include <memory>

#include "Platform/Scene/Geometry.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class PLATFORM_UI_API Cylinder final : public Geometry {
public:
    static std::shared_ptr<Cylinder> create(float radius, float height);

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    BoundingBox boundingBox() const override;

    Cylinder(float radius, float height) : radius_(radius), height_(height) { shape_ = Shape::cylinder; }

private:
    float radius_;
    float height_;
};

}  // namespace scene
