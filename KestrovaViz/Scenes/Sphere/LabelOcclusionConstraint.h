#pragma once
// Folds a marker's label away while the globe hides its marker from the
// camera. Labels draw over the globe (they read no depth, so the far side
// cannot hide them), and the style's own rule, that a label folds while its
// marker lies at a negative z, leaves the band just inside the rim: seen from
// a camera at a finite distance the globe already hides a marker there, and
// its label would stand alone at the rim. Runs after the style's label
// constraint; not for markers or other nodes.

#include <memory>

#include "KestrovaViz/Export.h"
#include "Platform/Scene/Constraint.h"

namespace viz {

class KESTROVA_VIZ_API LabelOcclusionConstraint final : public scene::Constraint {
public:
    // `camera` and `globe` (the sphere that hides the far side, with its
    // radius before scaling) are read on every frame; `hides` is the scene
    // label's hide-in-background flag: while it is off the label is left alone.
    static std::shared_ptr<LabelOcclusionConstraint> create(std::shared_ptr<scene::Node> camera,
                                                            std::shared_ptr<scene::Node> globe, float globeRadius,
                                                            std::shared_ptr<const bool> hides);

    scene::Matrix4 apply(scene::Node& node, const scene::Matrix4& proposedWorldTransform) override;
    // Folds wherever the globe hides the marker, not only at a negative z: a
    // frame may then pass over the markers of the band inside the rim too.
    bool foldsWithParentNear(const scene::Vector3& parentPosition, float slack) const override;

    LabelOcclusionConstraint(std::shared_ptr<scene::Node> camera, std::shared_ptr<scene::Node> globe, float globeRadius,
                             std::shared_ptr<const bool> hides);

private:
    // Held owning: neither holds the label, and a label evaluated after its
    // globe has gone still finds both.
    std::shared_ptr<scene::Node> camera_;
    std::shared_ptr<scene::Node> globe_;
    float globeRadius_;
    // The hide-in-background flag is the one the constraint declares it folds by (foldCondition), kept once.
};

}  // namespace viz
