#pragma once
// An item that a touchable scene node stands for, pointing back to that node
// without owning it: the node owns the item, so owning back would make a cycle.

#include <memory>

#include "KestrovaViz/Export.h"

namespace scene {
class Node;
}

namespace viz {

class KESTROVA_VIZ_API TouchableNodeObject {
public:
    virtual ~TouchableNodeObject() = default;
    virtual std::shared_ptr<scene::Node> node() const = 0;
    virtual void setNode(const std::shared_ptr<scene::Node>& node) = 0;
};

}  // namespace viz
