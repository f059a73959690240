#pragma once
// One convex-hull triangle between three placed accounts. It owns none of
// them: the render-ready model owns the accounts and the scene owns the node,
// so each reads absent once its owner lets go.

#include <memory>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Nodes/TouchableNodeObject.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"

namespace viz {

class KESTROVA_VIZ_API FacetViewModel : public TouchableNodeObject {
public:
    static std::shared_ptr<FacetViewModel> create();
    FacetViewModel() = default;
    FacetViewModel(const FacetViewModel&) = delete;
    FacetViewModel& operator=(const FacetViewModel&) = delete;

    std::weak_ptr<VizUserAccountViewModel> accountA;
    std::weak_ptr<VizUserAccountViewModel> accountB;
    std::weak_ptr<VizUserAccountViewModel> accountC;

    std::shared_ptr<scene::Node> node() const override { return node_.lock(); }
    void setNode(const std::shared_ptr<scene::Node>& node) override { node_ = node; }

private:
    std::weak_ptr<scene::Node> node_;
};

// The same three corners in any order; a facet with an absent corner equals
// nothing, itself included.
KESTROVA_VIZ_API bool operator==(const FacetViewModel& lhs, const FacetViewModel& rhs);

}  // namespace viz
