#pragma once
// The hit shape of a marker or a sphere: its geometry is what a tap's hit test
// meets, the two flags say whether a hit on the near or the far side of the
// globe counts, and it owns the object it stands for. A data carrier only: it
// does not react to touches itself.

#include <memory>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Nodes/TouchableNodeObject.h"
#include "Platform/Scene/Node.h"

namespace viz {

class KESTROVA_VIZ_API TouchableNode : public scene::Node {
public:
    static std::shared_ptr<TouchableNode> create(std::shared_ptr<scene::Geometry> geometry,
                                                 std::shared_ptr<TouchableNodeObject> object = nullptr,
                                                 bool isFrontSelectable = false, bool isBackSelectable = false);

    bool isFrontSelectable = false;
    bool isBackSelectable = false;
    // Owned: the object's own `node` points back without owning.
    std::shared_ptr<TouchableNodeObject> object;
};

}  // namespace viz
