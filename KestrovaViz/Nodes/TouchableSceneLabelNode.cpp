/*
 * Fills a new label node with its text geometry, label, object and selection flag.
 */
#include "KestrovaViz/Nodes/TouchableSceneLabelNode.h"

namespace viz {

std::shared_ptr<TouchableSceneLabelNode> TouchableSceneLabelNode::create(std::shared_ptr<scene::Geometry> geometry,
                                                                         std::shared_ptr<SceneLabel> sceneLabel,
                                                                         std::shared_ptr<TouchableNodeObject> object,
                                                                         bool selectable) {
    auto node = std::make_shared<TouchableSceneLabelNode>();
    node->setGeometry(std::move(geometry));
    // Assigning to the weak pointer takes no ownership, so the object must be kept alive
    // elsewhere; once its last owner goes, locking this pointer gives null.
    node->object = object;
    node->sceneLabel = std::move(sceneLabel);
    node->isSelectable = selectable;
    return node;
}

}  // namespace viz
