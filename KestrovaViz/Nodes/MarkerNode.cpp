#include "KestrovaViz/Nodes/MarkerNode.h"

#include <cmath>
#include <numbers>

#include "KestrovaViz/Extensions/HullIndexModel.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/UI/Drawing/Color.h"

namespace viz {

std::optional<MarkerNodeSide> markerNodeSideFromRawValue(std::int64_t rawValue) {
    switch (rawValue) {
    case 0: return MarkerNodeSide::wrap;
    case 1: return MarkerNodeSide::top;
    case 2: return MarkerNodeSide::bottom;
    default: return std::nullopt;
    }
}

namespace {

class DefaultLevel final : public MarkerContentLevel {
public:
    explicit DefaultLevel(DefaultMarkerContentLevel level) : level_(level) {}
    std::int64_t value() const override { return static_cast<std::int64_t>(level_); }

private:
    DefaultMarkerContentLevel level_;
};

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

}  // namespace

std::optional<DefaultMarkerContentLevel> defaultMarkerContentLevelFromRawValue(std::int64_t rawValue) {
    if (rawValue == 0) return DefaultMarkerContentLevel::all;
    return std::nullopt;
}

MarkerContentLevelRef makeMarkerContentLevel(DefaultMarkerContentLevel level) {
    return std::make_shared<const DefaultLevel>(level);
}

std::shared_ptr<MarkerCylinderNode> MarkerCylinderNode::create() { return std::make_shared<MarkerCylinderNode>(); }

MarkerCylinderNode::MarkerCylinderNode()
    : contentCylinderGeometry_(scene::Cylinder::create(1.0f, 0.01f)),
      contentMaterialTop_(scene::Material::create()),
      contentMaterialWrap_(scene::Material::create()) {
    contentMaterialBottom_ = contentCylinderGeometry_->firstMaterial();
    if (!contentMaterialBottom_) contentMaterialBottom_ = scene::Material::create();
    for (const auto& material : {contentMaterialBottom_, contentMaterialWrap_, contentMaterialTop_})
        material->setDiffuseContents(ui::Color::clearColor());
    contentCylinderGeometry_->setMaterials({contentMaterialWrap_, contentMaterialTop_, contentMaterialBottom_});
    setGeometry(contentCylinderGeometry_);
    setRenderingOrder(static_cast<int>(rawValue(RenderingOrder::marker)));
    auto turned = scene::Matrix4::rotate(transform(), kQuarterTurn, 1, 0, 0);
    setTransform(scene::Matrix4::rotate(turned, kQuarterTurn, 0, 0, 1));
}

std::shared_ptr<MarkerNode> MarkerNode::create(const scene::Vector3& position,
                                               const std::shared_ptr<scene::Node>& facing, float touchableSurfaceRadius,
                                               const std::shared_ptr<TouchableNodeObject>& object,
                                               std::int64_t numberOfContentNodes, bool isSelectable) {
    auto marker = std::make_shared<MarkerNode>();
    for (std::int64_t i = 0; i < numberOfContentNodes; ++i)
        marker->contentNodes.push_back(MarkerCylinderNode::create());

    auto disc = scene::Cylinder::create(touchableSurfaceRadius, 0.005f);
    if (auto material = disc->firstMaterial()) material->setDiffuseContents(ui::Color::clearColor());
    marker->touchableNode_ = TouchableNode::create(disc, nullptr, isSelectable, false);
    marker->touchableNode_->setRenderingOrder(static_cast<int>(rawValue(RenderingOrder::marker)));
    marker->touchableNode_->setTransform(
        scene::Matrix4::rotate(marker->touchableNode_->transform(), kQuarterTurn, 1, 0, 0));

    marker->setPosition(position);
    marker->setConstraints(scene::Node::ConstraintList{scene::LookAtConstraint::create(facing)});
    for (const auto& cylinder : marker->contentNodes) marker->addChildNode(cylinder);
    marker->addChildNode(marker->touchableNode_);
    if (object) object->setNode(marker);
    marker->touchableNode_->object = object;
    return marker;
}

bool MarkerNode::updateSide(MarkerNodeSide newSide) {
    if (side == newSide) return false;
    for (const auto& cylinder : contentNodes) {
        if (newSide == MarkerNodeSide::top)
            cylinder->contentCylinderGeometry()->setMaterials(
                {cylinder->contentMaterialWrap(), cylinder->contentMaterialTop(), cylinder->contentMaterialBottom()});
        else
            cylinder->contentCylinderGeometry()->setMaterials(
                {cylinder->contentMaterialWrap(), cylinder->contentMaterialBottom(), cylinder->contentMaterialTop()});
    }
    side = newSide;
    return true;
}

bool MarkerNode::needsUpdate(float zoom) {
    const float distance = std::fabs(zoom - lastZoom);
    if (distance >= 0.001f) {
        lastZoom = zoom;
        return true;
    }
    return false;
}

}  // namespace viz
