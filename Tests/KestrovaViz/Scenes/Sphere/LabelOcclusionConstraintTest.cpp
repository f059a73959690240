// A label folds away once its marker turns behind the globe, as the camera
// sees it: once, however finely the globe turns past the rim.

#include <gtest/gtest.h>

#include <cmath>

#include "KestrovaViz/Scenes/Sphere/LabelOcclusionConstraint.h"
#include "Platform/Scene/Node.h"

namespace {

bool folded(const scene::Matrix4& m) { return m.m11 == 0 && m.m12 == 0 && m.m13 == 0; }

}  // namespace

TEST(LabelOcclusionConstraint, ALabelTurningPastTheRimFoldsOnceWithoutBlinking) {
    constexpr float radius = 3;
    constexpr float distance = 20;
    auto camera = scene::Node::create();
    camera->setPosition({0, 0, distance});
    auto globe = scene::Node::create();
    auto marker = scene::Node::create();
    marker->setPosition({0, 0, radius});
    globe->addChildNode(marker);
    auto label = scene::Node::create();
    marker->addChildNode(label);
    auto constraint = viz::LabelOcclusionConstraint::create(camera, globe, radius, nullptr);

    // In steps a tenth of a slow frame's turn: near the rim the line of sight
    // grazes the globe, where rounding once swung the answer back and forth.
    const double rim = std::acos(radius / distance);
    int changes = 0;
    bool foldedBefore = false;
    for (int step = -40; step <= 40; ++step) {
        globe->setOrientation(scene::Quaternion::fromAxisAngle({1, 0, 0}, static_cast<float>(rim + step * 1e-4)));
        const bool folds = folded(constraint->apply(*label, label->worldTransform()));
        if (step == -40) {
            EXPECT_FALSE(folds) << "in front of the rim";
        }
        if (step == 40) {
            EXPECT_TRUE(folds) << "behind the rim";
        }
        if (step > -40 && folds != foldedBefore) ++changes;
        foldedBefore = folds;
    }
    EXPECT_EQ(changes, 1) << "the label folded and came back as the globe turned one way";
}
