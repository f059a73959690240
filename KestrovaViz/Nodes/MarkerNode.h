#pragma once
// The scene node of one placed account: one flat content cylinder per marker
// content level of the style model, whose caps show the account's images for
// that level, and an invisible touch disc that hit tests find. It keeps facing
// the node given at creation, and knows which cap faces the viewer. Styling is
// the style model's work, not the marker's.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Nodes/TouchableNode.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"

namespace viz {

// The three material slots of a content cylinder; a marker shows `top` or `bottom`.
enum class MarkerNodeSide { wrap = 0, top = 1, bottom = 2 };
KESTROVA_VIZ_API std::optional<MarkerNodeSide> markerNodeSideFromRawValue(std::int64_t rawValue);

// A zoom-dependent level of marker detail; its value indexes a marker's content cylinders.
class KESTROVA_VIZ_API MarkerContentLevel {
public:
    virtual ~MarkerContentLevel() = default;
    virtual std::int64_t value() const = 0;
};
using MarkerContentLevelRef = std::shared_ptr<const MarkerContentLevel>;

// The default style's one level.
enum class DefaultMarkerContentLevel { all = 0 };
KESTROVA_VIZ_API std::optional<DefaultMarkerContentLevel> defaultMarkerContentLevelFromRawValue(std::int64_t rawValue);
KESTROVA_VIZ_API MarkerContentLevelRef makeMarkerContentLevel(DefaultMarkerContentLevel level);

// One flat disc of a marker. Its materials are the wall, then the two caps in
// the order the marker's side asks for; the materials are never replaced.
class KESTROVA_VIZ_API MarkerCylinderNode : public scene::Node {
public:
    static std::shared_ptr<MarkerCylinderNode> create();
    MarkerCylinderNode();

    const std::shared_ptr<scene::Cylinder>& contentCylinderGeometry() const { return contentCylinderGeometry_; }
    const std::shared_ptr<scene::Material>& contentMaterialTop() const { return contentMaterialTop_; }
    const std::shared_ptr<scene::Material>& contentMaterialWrap() const { return contentMaterialWrap_; }
    const std::shared_ptr<scene::Material>& contentMaterialBottom() const { return contentMaterialBottom_; }

private:
    std::shared_ptr<scene::Cylinder> contentCylinderGeometry_;
    std::shared_ptr<scene::Material> contentMaterialTop_;
    std::shared_ptr<scene::Material> contentMaterialWrap_;
    std::shared_ptr<scene::Material> contentMaterialBottom_;
};

class KESTROVA_VIZ_API MarkerNode : public scene::Node {
public:
    // A marker at `position`, facing `facing`, with `numberOfContentNodes`
    // content cylinders and a touch disc of the given radius owning `object`;
    // the object's `node` becomes the marker.
    static std::shared_ptr<MarkerNode> create(const scene::Vector3& position,
                                              const std::shared_ptr<scene::Node>& facing, float touchableSurfaceRadius,
                                              const std::shared_ptr<TouchableNodeObject>& object,
                                              std::int64_t numberOfContentNodes, bool isSelectable = true);

    // Element i belongs to the content level whose value is i. Replacing the
    // list adds or removes no child node.
    std::vector<std::shared_ptr<MarkerCylinderNode>> contentNodes;
    const std::shared_ptr<TouchableNode>& touchableNode() const { return touchableNode_; }
    // Which cap shows the material of side `top`; written directly it records
    // the value without reordering any material.
    MarkerNodeSide side = MarkerNodeSide::top;
    float lastZoom = 0;

    // Swaps the caps' materials of every content cylinder when the side
    // changes; false, touching nothing, when it is already that side. Runs on
    // every constraint evaluation, so the unchanged case allocates nothing.
    virtual bool updateSide(MarkerNodeSide newSide);
    // True, remembering the zoom, once it has moved 0.001 or more from the last
    // zoom accepted.
    virtual bool needsUpdate(float zoom);

private:
    std::shared_ptr<TouchableNode> touchableNode_;
};

}  // namespace viz
