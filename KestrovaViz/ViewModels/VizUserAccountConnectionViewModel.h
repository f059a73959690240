/*
 * Joins two placed accounts through weak pointers and carries the node drawn for the line.
 * create() gives an empty connection, so the caller fills in both ends before it can equal
 * another.
 */
#pragma once

#include <memory>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Nodes/TouchableNodeObject.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"

namespace viz {

// A line between two placed accounts, undirected; it owns neither end.
class KESTROVA_VIZ_API VizUserAccountConnectionViewModel : public TouchableNodeObject {
public:
    static std::shared_ptr<VizUserAccountConnectionViewModel> create();
    VizUserAccountConnectionViewModel() = default;
    VizUserAccountConnectionViewModel(const VizUserAccountConnectionViewModel&) = delete;
    VizUserAccountConnectionViewModel& operator=(const VizUserAccountConnectionViewModel&) = delete;

    // Lock each end before use: it reads null until it is set and again once the account's last
    // owner lets go.
    std::weak_ptr<VizUserAccountViewModel> accountA;
    std::weak_ptr<VizUserAccountViewModel> accountB;

    std::shared_ptr<scene::Node> node() const override { return node_.lock(); }
    void setNode(const std::shared_ptr<scene::Node>& node) override { node_ = node; }

private:
    // Weak too, so setNode() does not keep the node alive; node() answers null once nothing else
    // holds it.
    std::weak_ptr<scene::Node> node_;
};

// Both ends present and equal in either direction.
KESTROVA_VIZ_API bool operator==(const VizUserAccountConnectionViewModel& lhs,
                                 const VizUserAccountConnectionViewModel& rhs);

}  // namespace viz
