#pragma once
// A coloured, selectable ball on the globe: a positioned node whose one child,
// a touchable node, shows the sphere and carries the object the ball stands
// for. The object points back to the ball itself, not to its shape.

#include <memory>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Nodes/TouchableNode.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/UI/Drawing/Color.h"

namespace viz {

class KESTROVA_VIZ_API SphereNode final : public scene::Node {
public:
    static std::shared_ptr<SphereNode> create(const scene::Vector3& position, float radius,
                                              const std::shared_ptr<TouchableNodeObject>& object,
                                              const ui::Color& color, bool isFrontSelectable = true,
                                              bool isBackSelectable = false);

    // The sphere geometry (not a node, whatever the name says).
    const std::shared_ptr<scene::Sphere>& sphereNode() const { return sphereNode_; }
    const std::shared_ptr<TouchableNode>& shapeNode() const { return shapeNode_; }

private:
    std::shared_ptr<scene::Sphere> sphereNode_;
    std::shared_ptr<TouchableNode> shapeNode_;
};

}  // namespace viz
