/*
 * Fills a new touchable node with its geometry, object and flags. It does not call the object's
 * setNode: the marker and sphere factories do, passing the outer node instead of this one.
 */
#include "KestrovaViz/Nodes/TouchableNode.h"

namespace viz {

std::shared_ptr<TouchableNode> TouchableNode::create(std::shared_ptr<scene::Geometry> geometry,
                                                     std::shared_ptr<TouchableNodeObject> object,
                                                     bool isFrontSelectable, bool isBackSelectable) {
    auto node = std::make_shared<TouchableNode>();
    node->setGeometry(std::move(geometry));
    node->object = std::move(object);
    node->isFrontSelectable = isFrontSelectable;
    node->isBackSelectable = isBackSelectable;
    return node;
}

}  // namespace viz
