#pragma once
// The node class of the globe's invisible panning sphere. It adds nothing to a
// plain node: its class alone tells the sphere apart among hit-test results,
// so a drag is recognised as starting on the globe.

#include <memory>

#include "KestrovaViz/Export.h"
#include "Platform/Scene/Node.h"

namespace viz {

class KESTROVA_VIZ_API PanningNode final : public scene::Node {
public:
    static std::shared_ptr<PanningNode> create(std::shared_ptr<scene::Geometry> geometry = nullptr) {
        auto node = std::make_shared<PanningNode>();
        node->setGeometry(std::move(geometry));
        return node;
    }
};

}  // namespace viz
