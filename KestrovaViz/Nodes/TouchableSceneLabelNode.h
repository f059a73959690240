#pragma once
// A selectable text node built from a scene label: it keeps the label it was
// built from, whether a hit on the near side selects it, and the object it
// stands for. A data carrier only: it does not react to touches itself.
//
// The object is held weakly: an account's view model keeps its label nodes,
// so a label owning the model back would keep both alive for ever. While the
// label shows, its marker's touch disc owns the same model.

#include <memory>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/SceneLabel.h"
#include "KestrovaViz/Nodes/TouchableNodeObject.h"
#include "Platform/Scene/Node.h"

namespace viz {

class KESTROVA_VIZ_API TouchableSceneLabelNode : public scene::Node {
public:
    static std::shared_ptr<TouchableSceneLabelNode> create(std::shared_ptr<scene::Geometry> geometry,
                                                           std::shared_ptr<SceneLabel> sceneLabel,
                                                           std::shared_ptr<TouchableNodeObject> object = nullptr,
                                                           bool selectable = false);

    bool isSelectable = false;
    std::weak_ptr<TouchableNodeObject> object;
    std::shared_ptr<SceneLabel> sceneLabel;
};

}  // namespace viz
