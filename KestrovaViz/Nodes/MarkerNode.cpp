/*
 * Builds the markers that stand on the globe and keeps their state as the view changes.
 * MarkerNode::create makes the content cylinders and the touch disc, hangs them under one node
 * that turns towards the given node, and links that node with the account object in both
 * directions. Afterwards updateSide reorders cap materials and needsUpdate filters small zoom
 * changes. What markers can have in common (constraint, wall material, touch disc) comes from
 * three helpers, each remembering its latest product through a static weak pointer.
 */
#include "KestrovaViz/Nodes/MarkerNode.h"

#include <cmath>
#include <numbers>

#include "KestrovaViz/Extensions/HullIndexModel.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/UI/Drawing/Color.h"

namespace viz {

// Values other than 0, 1 and 2 give an empty result, so an unknown number never becomes a side by
// a cast.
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

// One look-at constraint serves every marker that faces the same node: a
// globe's thousands of markers all face its geometry node, and the constraint
// holds nothing of the marker it turns. Kept while a marker holds it.
std::shared_ptr<scene::LookAtConstraint> lookingAt(const std::shared_ptr<scene::Node>& facing) {
    // Only the latest constraint is remembered: markers made for nodes A, B and A again get three
    // constraints, while a run of markers for A shares one. The weak pointer lets it go with its
    // last holder.
    static std::weak_ptr<scene::LookAtConstraint> last;
    auto constraint = last.lock();
    if (!constraint || constraint->target() != facing) {
        constraint = scene::LookAtConstraint::create(facing);
        last = constraint;
    }
    return constraint;
}

// One side wall's material serves every content cylinder: it stays clear and
// the wall is never drawn. One changed since is not handed out again.
std::shared_ptr<scene::Material> clearWall() {
    static std::weak_ptr<scene::Material> last;
    auto wall = last.lock();
    // Compares the properties that would make the wall visible or alter how it is drawn. It
    // dereferences `wall`, so the test below must check for null first.
    const auto asMade = [&] {
        using Material = scene::Material;
        return wall->diffuseContents() == Material::Contents(ui::Color::clearColor()) && wall->transparency() == 1.0 &&
               wall->transparencyMode() == Material::TransparencyMode::defaultMode &&
               wall->cullMode() == Material::CullMode::back && !wall->isDoubleSided() && wall->readsFromDepthBuffer() &&
               wall->writesToDepthBuffer();
    };
    if (!wall || !asMade()) {
        wall = scene::Material::create();
        wall->setDiffuseContents(ui::Color::clearColor());
        last = wall;
    }
    return wall;
}

// One touch disc serves every marker of a radius: it is never drawn, only hit,
// and a globe's thousands of markers come in a radius or two. A disc that no
// longer is what a new marker is given (changed since) is not handed out again.
std::shared_ptr<scene::Cylinder> touchDisc(float radius) {
    constexpr float height = 0.005f;
    static std::weak_ptr<scene::Cylinder> last;
    auto disc = last.lock();
    // The radius is compared exactly: after a disc of 0.5, a request for 0.5 reuses it, and one
    // for 0.6 makes a new disc that takes its place in `last`. Since markers share the disc,
    // resizing one through its geometry resizes it for the others that hold it.
    const auto asMade = [&] {
        const auto& materials = disc->materials();
        return disc->radius() == radius && disc->height() == height && materials.size() == 1 && materials[0] &&
               materials[0]->diffuseContents() == scene::Material::Contents(ui::Color::clearColor());
    };
    if (!disc || !asMade()) {
        disc = scene::Cylinder::create(radius, height);
        if (auto material = disc->firstMaterial()) material->setDiffuseContents(ui::Color::clearColor());
        last = disc;
    }
    return disc;
}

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
      contentMaterialWrap_(clearWall()) {
    // The material the new cylinder already carries becomes the bottom one; a fresh one is made
    // only if it has none. The top material is separate, so the two caps can show different
    // images.
    contentMaterialBottom_ = contentCylinderGeometry_->firstMaterial();
    if (!contentMaterialBottom_) contentMaterialBottom_ = scene::Material::create();
    for (const auto& material : {contentMaterialBottom_, contentMaterialTop_})
        material->setDiffuseContents(ui::Color::clearColor());
    // The order follows the values of MarkerNodeSide: wall 0, top 1, bottom 2. It is also the
    // order updateSide lays out for `top`, the side a new marker starts with, so its early return
    // is right for a fresh marker.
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
    // A count of zero or less adds no cylinder; the marker then has just its touch disc.
    for (std::int64_t i = 0; i < numberOfContentNodes; ++i)
        marker->contentNodes.push_back(MarkerCylinderNode::create());

    // The object is left null here and attached at the end, once the marker it must point back to
    // is complete. Only the front flag follows `isSelectable`; the back flag stays false.
    marker->touchableNode_ = TouchableNode::create(touchDisc(touchableSurfaceRadius), nullptr, isSelectable, false);
    marker->touchableNode_->setRenderingOrder(static_cast<int>(rawValue(RenderingOrder::marker)));
    marker->touchableNode_->setTransform(
        scene::Matrix4::rotate(marker->touchableNode_->transform(), kQuarterTurn, 1, 0, 0));

    marker->setPosition(position);
    marker->setConstraints(scene::Node::ConstraintList{lookingAt(facing)});
    for (const auto& cylinder : marker->contentNodes) marker->addChildNode(cylinder);
    marker->addChildNode(marker->touchableNode_);
    if (object) object->setNode(marker);
    marker->touchableNode_->object = object;
    return marker;
}

// The material objects stay the same and only trade slots, so images already set on them move with
// them. `wrap` takes the same order as `bottom`.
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
        // Moves only on acceptance, so small steps add up: from 0, zooms of 0.0004 and 0.0008 are
        // refused, and 0.0012 is accepted and becomes the new reference.
        lastZoom = zoom;
        return true;
    }
    return false;
}

}  // namespace viz
