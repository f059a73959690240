// A label folds away once its marker turns behind the globe, as the camera
// sees it: once, however finely the globe turns past the rim.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "KestrovaViz/Scenes/Sphere/LabelOcclusionConstraint.h"
#include "Platform/Scene/Node.h"

namespace {

bool folded(const scene::Matrix4& m) { return m.m11 == 0 && m.m12 == 0 && m.m13 == 0; }

constexpr float radius = 3;
constexpr float distance = 20;

// A camera on the z axis, a globe at the origin, and a label on a marker of the globe.
struct Stage {
    std::shared_ptr<scene::Node> camera = scene::Node::create();
    std::shared_ptr<scene::Node> globe = scene::Node::create();
    std::shared_ptr<scene::Node> marker = scene::Node::create();
    std::shared_ptr<scene::Node> label = scene::Node::create();

    Stage() {
        camera->setPosition({0, 0, distance});
        globe->addChildNode(marker);
        marker->addChildNode(label);
    }
    bool folds(scene::Constraint& constraint) const {
        return folded(constraint.apply(*label, label->worldTransform()));
    }
};

}  // namespace

TEST(LabelOcclusionConstraint, ALabelTurningPastTheRimFoldsOnceWithoutBlinking) {
    Stage stage;
    stage.marker->setPosition({0, 0, radius});
    auto constraint = viz::LabelOcclusionConstraint::create(stage.camera, stage.globe, radius, nullptr);

    // In steps a tenth of a slow frame's turn: near the rim the line of sight
    // grazes the globe, where rounding once swung the answer back and forth.
    const double rim = std::acos(radius / distance);
    int changes = 0;
    bool foldedBefore = false;
    for (int step = -40; step <= 40; ++step) {
        stage.globe->setOrientation(scene::Quaternion::fromAxisAngle({1, 0, 0}, static_cast<float>(rim + step * 1e-4)));
        const bool folds = stage.folds(*constraint);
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

// A frame passes over a marker whose label says it folds there, without
// running the label's constraint: it must fold at every place near the one
// asked about, and it says so inside the rim too, not only at a negative z.
TEST(LabelOcclusionConstraint, WhereItSaysALabelFoldsTheLabelFoldsAtEveryPlaceNearby) {
    Stage stage;
    auto hides = std::make_shared<bool>(true);
    auto constraint = viz::LabelOcclusionConstraint::create(stage.camera, stage.globe, radius, hides);
    const auto foldsAt = [&](const scene::Vector3& place) {
        stage.marker->setPosition(place);
        return stage.folds(*constraint);
    };

    // The rim seen from the camera lies at z = r²/d: places on the globe
    // between it and z = 0 are hidden, yet at a positive z.
    const float rimZ = radius * radius / distance;
    const auto onGlobe = [&](float z) {
        const float across = std::sqrt(radius * radius - z * z);
        return scene::Vector3{across, 0, z};
    };
    EXPECT_TRUE(constraint->foldsWithParentNear(onGlobe(rimZ / 2), 1e-3f)) << "inside the rim";
    EXPECT_TRUE(constraint->foldsWithParentNear(onGlobe(-1), 1e-3f)) << "behind";
    EXPECT_FALSE(constraint->foldsWithParentNear(onGlobe(rimZ + 0.2f), 1e-3f)) << "in front of the rim";
    EXPECT_FALSE(constraint->foldsWithParentNear({0, 0, 2 * radius}, 1e-3f)) << "between the globe and the camera";

    // Places all over, near the rim most: wherever it says it folds, it folds
    // at the place and at places off it by up to the slack.
    constexpr float slack = 1e-3f;
    int said = 0;
    for (int i = 0; i < 400; ++i) {
        const float z = rimZ + (static_cast<float>(i) - 200) * 2e-4f;
        const float lift = 1 + static_cast<float>(i % 7 - 3) * 1e-3f;
        const scene::Vector3 place = onGlobe(std::clamp(z, -radius, radius)) * lift;
        if (!constraint->foldsWithParentNear(place, slack)) continue;
        ++said;
        for (const scene::Vector3 off :
             {scene::Vector3{slack, 0, 0}, scene::Vector3{-slack, 0, 0}, scene::Vector3{0, slack, 0},
              scene::Vector3{0, 0, slack}, scene::Vector3{0, 0, -slack}, scene::Vector3{}}) {
            EXPECT_TRUE(foldsAt(place + off)) << "z " << place.z << " off " << off.x << ", " << off.y << ", " << off.z;
        }
    }
    EXPECT_GT(said, 100) << "it says it folds for places just inside the rim";

    // With hiding in the background off, it never folds and says so.
    *hides = false;
    EXPECT_FALSE(constraint->foldsWithParentNear(onGlobe(-1), 1e-3f));
    EXPECT_FALSE(foldsAt(onGlobe(-1)));
}
