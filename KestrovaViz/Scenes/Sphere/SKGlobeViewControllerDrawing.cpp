// What the globe can carry: spheres, cylinder markers, triangles, line
// ribbons and texts, put on and taken off its geometry node.

#include <cmath>

#include "KestrovaViz/Extensions/HullIndexModel.h"
#include "KestrovaViz/Scenes/Sphere/SKGlobeViewController.h"
#include "KestrovaViz/Scenes/Sphere/LabelOcclusionConstraint.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Scene/Action.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Text.h"

namespace viz {

namespace {

// The cull mode picks the side that is drawn: culling back faces leaves the front visible, culling
// front faces leaves the back.
std::shared_ptr<scene::Material> coloured(const ui::Color& color, scene::Material::CullMode cullMode) {
    auto material = scene::Material::create();
    material->setDiffuseContents(color);
    material->setCullMode(cullMode);
    return material;
}

bool isFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Takes nodes off the scene, at once or after a half-second fade. Without animation the completion
// runs before the call returns; with it, the completion comes later through the main queue, even
// for an empty list.
void SKGlobeViewController::remove(const std::vector<std::shared_ptr<scene::Node>>& nodes, bool animated,
                                   std::function<void()> completionBlock) {
    if (!animated) {
        clearNodes(nodes);
        if (completionBlock) completionBlock();
        return;
    }
    // One count per node still fading; the last one out hands the completion
    // to the main queue, as a dispatch group's notification would.
    struct Group {
        // Starts at 1 on behalf of the loop, which gives it up in the last leave() below.
        // Otherwise an early fade could bring the count to 0 while nodes are still being added.
        // Two nodes take it through 2 and 3, then back down to 0; an empty list takes it straight
        // from 1 to 0.
        std::size_t pending = 1;
        std::function<void()> completion;
        void leave() {
            if (--pending == 0 && completion) platform::DispatchQueue::main().async(completion);
        }
    };
    auto group = std::make_shared<Group>();
    group->completion = std::move(completionBlock);
    for (const auto& node : nodes) {
        if (!node) continue;
        ++group->pending;
        auto detach = scene::Action::run([group](scene::Node& faded) {
            faded.removeFromParentNode();
            group->leave();
        });
        node->runAction(scene::Action::sequence({scene::Action::fadeOut(0.5), detach}));
    }
    group->leave();
}

// Actions are stopped before the node is detached, so a move or fade under way does not go on with
// a node that is off the globe. Null entries are skipped.
void SKGlobeViewController::clearNodes(const std::vector<std::shared_ptr<scene::Node>>& nodes) {
    for (const auto& node : nodes) {
        if (!node) continue;
        node->removeAllActions();
        node->removeFromParentNode();
    }
}

// A null node returns without calling the completion. Otherwise it runs at once for a direct move,
// and after the constraints are back for an animated one.
void SKGlobeViewController::move(const std::shared_ptr<scene::Node>& node, const Vector3& position, bool animated,
                                 std::function<void()> completionBlock) {
    if (!node) return;
    if (!animated) {
        node->setPosition(position);
        if (completionBlock) completionBlock();
        return;
    }
    // Constraints such as a look-at would fight the move; they come back at its end.
    auto kept = node->constraints();
    node->setConstraints(scene::Node::ConstraintList{});
    auto restore = scene::Action::run([kept, completionBlock = std::move(completionBlock)](scene::Node& moved) {
        moved.setConstraints(kept);
        if (completionBlock) completionBlock();
    });
    node->runAction(scene::Action::sequence({scene::Action::moveTo(position, 0.5), restore}));
}

// As a child of the geometry node the sphere turns and scales with the globe, and its position
// counts in the globe's own coordinates.
std::shared_ptr<SphereNode> SKGlobeViewController::addSphere(const Vector3& position, float radius,
                                                             const std::shared_ptr<TouchableNodeObject>& object,
                                                             const ui::Color& color, bool isFrontSelectable,
                                                             bool isBackSelectable) {
    auto node = SphereNode::create(position, radius, object, color, isFrontSelectable, isBackSelectable);
    geometryNode()->addChildNode(node);
    return node;
}

std::shared_ptr<MarkerNode> SKGlobeViewController::addCylinderMarker(const Vector3& position,
                                                                     float touchableSurfaceRadius,
                                                                     const std::shared_ptr<TouchableNodeObject>& object,
                                                                     std::int64_t numberOfContentNodes,
                                                                     bool isSelectable) {
    auto marker = MarkerNode::create(position, geometryNode(), touchableSurfaceRadius, object, numberOfContentNodes,
                                     isSelectable);
    geometryNode()->addChildNode(marker);
    return marker;
}

// Builds a two-coloured triangle from two one-sided ones. The back hangs under the returned front
// node, so moving or removing that node takes both along.
std::shared_ptr<scene::Node> SKGlobeViewController::addTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                                                const ui::Color& color, const ui::Color& backColor) {
    // The corners are listed twice because a vertex has one normal: 0 to 2 point to +z, 3 to 5 to
    // -z.
    auto vertices = scene::GeometrySource::createVertices({a, b, c, a, b, c});
    auto normals =
        scene::GeometrySource::createNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    using Element = scene::GeometryElement;
    auto frontElement = Element::create(std::vector<std::uint16_t>{0, 1, 2}, Element::PrimitiveType::triangles);
    // Reading the second set backwards, as c, b, a, reverses the winding, so the back shows where
    // the front is culled.
    auto backElement = Element::create(std::vector<std::uint16_t>{5, 4, 3}, Element::PrimitiveType::triangles);
    auto front = scene::Geometry::create({vertices, normals}, {frontElement});
    front->setMaterials({coloured(color, scene::Material::CullMode::back)});
    auto back = scene::Geometry::create({vertices, normals}, {backElement});
    back->setMaterials({coloured(backColor, scene::Material::CullMode::back)});
    auto frontNode = scene::Node::create(front);
    frontNode->addChildNode(scene::Node::create(back));
    geometryNode()->addChildNode(frontNode);
    return frontNode;
}

std::shared_ptr<scene::Node> SKGlobeViewController::addLine(const Vector3& from, const Vector3& to,
                                                            const ui::Color& frontColor, const ui::Color& backColor,
                                                            float thickness) {
    // The small lift keeps a line on the surface from sharing its depth with the globe.
    return addLineWithOffset(from, to, frontColor, backColor, thickness, 0.01f);
}

// Draws a flat ribbon between two points, each raised away from the globe's centre by woffset.
// With the centre at the origin and woffset 0.01, an end at (1, 0, 0) moves to (1.01, 0, 0). The
// result is null for a line that cannot be drawn, so callers have to check it.
std::shared_ptr<scene::Node> SKGlobeViewController::addLineWithOffset(const Vector3& from, const Vector3& to,
                                                                      const ui::Color& frontColor,
                                                                      const ui::Color& backColor, float thickness,
                                                                      float woffset) {
    const auto centre = geometryNode()->position();
    const auto liftedTo = to + (to - centre).normalized() * woffset;
    const auto liftedFrom = from + (from - centre).normalized() * woffset;
    const auto direction = liftedFrom - liftedTo;
    // The cross product is square to both the line and the radius at its end, so the ribbon lies
    // flat against the sphere there instead of standing on edge.
    const auto side = direction.cross(liftedTo - centre).normalized();
    // An end on the centre, or ends in line with it, leave the ribbon without
    // a width direction: such a line is not drawn.
    if (!isFinite(side) || !isFinite(liftedTo) || !isFinite(liftedFrom)) return nullptr;
    const auto offset = side * (thickness / 2);
    auto vertices = scene::GeometrySource::createVertices(
        {liftedFrom - offset, liftedTo - offset, liftedTo + offset, liftedFrom + offset});
    auto normals = scene::GeometrySource::createNormals({side, side, side, side});
    using Element = scene::GeometryElement;
    // In a strip, each index after the second closes a triangle. Here 0, 1, 2 and 2, 0, 3 cover
    // the four corners, and the repeated 2 makes the two triangles between them empty.
    auto frontElement =
        Element::create(std::vector<std::uint16_t>{0, 1, 2, 2, 0, 3}, Element::PrimitiveType::triangleStrip);
    // Since a strip alternates its winding, this order faces the same way as the front one. The
    // sides are told apart by the materials, which cull opposite faces.
    auto backElement =
        Element::create(std::vector<std::uint16_t>{3, 0, 2, 2, 1, 0}, Element::PrimitiveType::triangleStrip);
    auto geometry = scene::Geometry::create({vertices, normals}, {frontElement, backElement});
    // Materials match the elements by position, so the front colour has to stay first.
    geometry->setMaterials(
        {coloured(frontColor, scene::Material::CullMode::back), coloured(backColor, scene::Material::CullMode::front)});
    auto node = scene::Node::create(geometry);
    node->setRenderingOrder(static_cast<int>(rawValue(RenderingOrder::line)));
    geometryNode()->addChildNode(node);
    return node;
}

// The subtitle is built and attached first, but the title comes first in the result, and callers
// must read it in that order. The unnamed float is not used.
std::vector<std::shared_ptr<TouchableSceneLabelNode>> SKGlobeViewController::addScreen(
    const std::shared_ptr<SceneLabel>& titleLabel, const std::shared_ptr<SceneLabel>& subtitleLabel, float,
    const std::shared_ptr<scene::Node>& marker, const std::shared_ptr<TouchableNodeObject>& object, bool isSelectable) {
    auto subtitle = addText(subtitleLabel, marker, object, isSelectable);
    auto title = addText(titleLabel, marker, object, isSelectable);
    return {title, subtitle};
}

// A missing scene label or wrapped text still yields a node, with an empty text. Without a marker
// the node is returned unattached, and the caller has to place it.
std::shared_ptr<TouchableSceneLabelNode> SKGlobeViewController::addText(
    const std::shared_ptr<SceneLabel>& sceneLabel, const std::shared_ptr<scene::Node>& marker,
    const std::shared_ptr<TouchableNodeObject>& object, bool isSelectable) {
    std::shared_ptr<scene::Text> text;
    std::optional<ui::AttributedString> wrapped;
    if (sceneLabel) wrapped = sceneLabel->wrappedText();
    text = wrapped ? scene::Text::create(*wrapped, 0) : scene::Text::create(std::string(), 0);
    if (sceneLabel) text->setFont(sceneLabel->font);
    if (auto material = text->firstMaterial()) {
        // Labels stay readable over the globe: they do not hide behind it.
        material->setReadsFromDepthBuffer(false);
        if (sceneLabel) material->setDiffuseContents(sceneLabel->fontColor);
    }
    auto node = TouchableSceneLabelNode::create(text, sceneLabel, object, isSelectable);
    node->setRenderingOrder(static_cast<int>(rawValue(RenderingOrder::label)));
    if (marker) marker->addChildNode(node);
    return node;
}

std::shared_ptr<scene::Constraint> SKGlobeViewController::labelOcclusionConstraint(
    const std::shared_ptr<SceneLabel>& sceneLabel) {
    std::shared_ptr<const bool> hides;
    // This pointer shares ownership of the whole label while pointing at its flag. Later changes
    // of the flag stay visible through it, and the flag cannot vanish while the pointer is held.
    // Without a label it is null.
    if (sceneLabel) hides = std::shared_ptr<const bool>(sceneLabel, &sceneLabel->hideLabelInBackground);
    return LabelOcclusionConstraint::create(cameraNode(), panningSphere(), radius, std::move(hides));
}

}  // namespace viz
