/*
 * Assembles a ball from a coloured sphere geometry, a touchable child that shows it, and an outer
 * node that carries the position.
 */
#include "KestrovaViz/Nodes/SphereNode.h"

#include "Platform/Scene/Material.h"

namespace viz {

std::shared_ptr<SphereNode> SphereNode::create(const scene::Vector3& position, float radius,
                                               const std::shared_ptr<TouchableNodeObject>& object,
                                               const ui::Color& color, bool isFrontSelectable, bool isBackSelectable) {
    auto node = std::make_shared<SphereNode>();
    node->sphereNode_ = scene::Sphere::create(radius);
    if (auto material = node->sphereNode_->firstMaterial()) material->setDiffuseContents(color);
    node->shapeNode_ = TouchableNode::create(node->sphereNode_, object, isFrontSelectable, isBackSelectable);
    node->setPosition(position);
    node->addChildNode(node->shapeNode_);
    // The object may be null: the ball is still built and shown, but its shape then stands for
    // nothing.
    if (object) object->setNode(node);
    node->shapeNode_->object = object;
    return node;
}

}  // namespace viz
