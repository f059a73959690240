/*
 * Holds a group's name and index, which have no setters, together with the scene node drawn for
 * the label. Copying is disabled, so two labels never come to share one node by accident.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Nodes/TouchableNodeObject.h"

namespace viz {

// A named group label; it owns its node.
class KESTROVA_VIZ_API VizCategoryViewModel : public TouchableNodeObject {
public:
    static std::shared_ptr<VizCategoryViewModel> create(std::string name, std::int64_t groupIndex);
    VizCategoryViewModel(std::string name, std::int64_t groupIndex) : name_(std::move(name)), groupIndex_(groupIndex) {}
    VizCategoryViewModel(const VizCategoryViewModel&) = delete;
    VizCategoryViewModel& operator=(const VizCategoryViewModel&) = delete;

    const std::string& name() const { return name_; }
    std::int64_t groupIndex() const { return groupIndex_; }

    std::shared_ptr<scene::Node> node() const override { return node_; }
    void setNode(const std::shared_ptr<scene::Node>& node) override { node_ = node; }

private:
    std::string name_;
    std::int64_t groupIndex_;
    // Strong, unlike the weak node pointers of the account and connection models: the node stays
    // alive until setNode() replaces it or the label goes.
    std::shared_ptr<scene::Node> node_;
};

}  // namespace viz
