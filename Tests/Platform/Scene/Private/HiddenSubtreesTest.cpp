// A frame passes over the markers a globe hides (their constraints declare
// where they leave them, their labels that they fold away behind the globe):
// whatever moves, every pixel must come out as a frame that walks every node
// draws it. Two identical globes are drawn side by side, one passing over
// what it proves hidden and one walking everything, so that each renderer's
// caches go through the same frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/Scene/Action.h"
#include "Platform/Scene/Camera.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/Scene/Private/SceneRenderer.h"
#include "Platform/Scene/SceneViewTesting.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Testing/FrameBench.h"
#include "Tests/Support/DemoGlobe.h"
#include "Tests/Support/TestSupport.h"

namespace {

using scene::Matrix4;
using scene::Node;

struct Twins {
    testsupport::DemoGlobe passing = testsupport::makeDemoGlobe(400);
    testsupport::DemoGlobe walking = testsupport::makeDemoGlobe(400);

    ~Twins() { scene::testing::setPassingOverHidden(true); }

    // Applies the change to both globes.
    template <typename Change>
    void change(Change&& apply) {
        apply(passing);
        apply(walking);
    }

    // Draws both; the number of pixels that differ, and how many subtrees the passing globe's frame left out.
    std::pair<std::size_t, std::size_t> frame() {
        scene::testing::FrameBench bench(375, 667, 2);
        scene::testing::setPassingOverHidden(true);
        bench.drawView(*passing.view);
        const auto passed = bench.pixels();
        const std::size_t left = scene::testing::FrameBench::subtreesPassedOver(*passing.view);
        scene::testing::setPassingOverHidden(false);
        bench.drawView(*walking.view);
        const auto walked = bench.pixels();
        scene::testing::setPassingOverHidden(true);
        EXPECT_EQ(scene::testing::FrameBench::subtreesPassedOver(*walking.view), 0u);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < passed.size(); ++i) differing += passed[i] != walked[i];
        return {differing, left};
    }
};

// The marker of the demo globe that lies farthest behind it (its markers follow the globe's first children, the sphere).
std::shared_ptr<Node> farthestBack(const testsupport::DemoGlobe& globe) {
    std::shared_ptr<Node> back;
    for (const auto& marker : globe.geometryNode->childNodes()) {
        if (marker == globe.panning) continue;
        if (!back || marker->worldTransform().m43 < back->worldTransform().m43) back = marker;
    }
    return back;
}

}  // namespace

TEST(HiddenSubtrees, FramesThatPassOverHiddenMarkersDrawAsFramesThatWalkThemAll) {
    Twins twins;
    // A first frame knows no spheres that hid things yet: it takes the one it lists.
    const auto [firstDiffering, firstPassed] = twins.frame();
    EXPECT_EQ(firstDiffering, 0u);
    EXPECT_GT(firstPassed, 100u);
    struct Pose {
        float angle;
        scene::Vector3 axis;
    };
    for (const Pose pose : {Pose{0.0f, {0, 1, 0}}, Pose{1.3f, {0.4f, 1, 0.1f}}, Pose{2.9f, {1, 0.2f, 0.3f}}}) {
        twins.change([&](auto& globe) {
            globe.geometryNode->setOrientation(scene::Quaternion::fromAxisAngle(pose.axis, pose.angle));
        });
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(twins.frame().first, 0u) << pose.angle << ", frame " << frame;
        // About half the markers lie behind the globe; those near its rim are walked.
        EXPECT_GT(twins.frame().second, 100u) << pose.angle;
    }
    // Zoomed in and out: the markers scale with the globe, and so does how far they reach.
    for (const float zoom : {0.6f, 1.8f}) {
        twins.change([&](auto& globe) { globe.geometryNode->setScale({zoom, zoom, zoom}); });
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(twins.frame().first, 0u) << "zoom " << zoom;
    }
}

// What a frame may not pass over: a marker an action brings round to the
// front, one whose constraint does not declare where it leaves it, one a
// block moves out from behind the globe after the walk passed it, a label
// that does not fold, and a marker whose disc stops hiding behind the globe.
TEST(HiddenSubtrees, WhatMovesIntoViewOrIsNotDeclaredIsDrawnAsAFullWalkDrawsIt) {
    Twins twins;
    for (int frame = 0; frame < 2; ++frame) twins.frame();

    // An action brings the marker farthest behind round to the front.
    twins.change([](auto& globe) { farthestBack(globe)->runAction(scene::Action::moveTo({0.5f, 0.5f, 5.2f}, 0.5)); });
    for (int step = 0; step < 8; ++step) {
        testsupport::runLoop().advance(0.1);
        EXPECT_EQ(twins.frame().first, 0u) << "moving, step " << step;
    }

    // Undeclared, a constraint could put the marker anywhere: this one brings it to the front.
    twins.change([](auto& globe) {
        auto marker = farthestBack(globe);
        marker->setConstraints(
            Node::ConstraintList{scene::TransformConstraint::create([](Node&, const Matrix4& proposed) {
                Matrix4 out = proposed;
                out.m43 = -proposed.m43;
                return out;
            })});
    });
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(twins.frame().first, 0u) << "undeclared, frame " << frame;

    // A block on a node walked after the markers moves one the walk passed over.
    twins.change([](auto& globe) {
        auto marker = farthestBack(globe);
        auto mover = Node::create();
        mover->setConstraints(Node::ConstraintList{
            scene::TransformConstraint::create([weak = std::weak_ptr<Node>(marker)](Node&, const Matrix4& proposed) {
                if (auto moved = weak.lock()) moved->setPosition({-0.5f, -0.5f, 5.2f});
                return proposed;
            })});
        globe.world->rootNode()->addChildNode(mover);
    });
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(twins.frame().first, 0u) << "moved by a block, frame " << frame;

    // A label whose folding is switched off shows in front of the globe.
    twins.change([](auto& globe) {
        auto label = farthestBack(globe)->childNodes().back();
        auto unfolded = scene::TransformConstraint::create([](Node&, const Matrix4&) {
            Matrix4 out = Matrix4::scaling({0.0002f, 0.0002f, 0.0002f});
            out.m41 = -1;
            out.m43 = 5.5f;
            return out;
        });
        unfolded->declare(scene::Constraint::Placement::foldsBehindParent, std::make_shared<const bool>(false));
        label->setConstraints(Node::ConstraintList{unfolded});
    });
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(twins.frame().first, 0u) << "label not folding, frame " << frame;

    // A disc that no longer tests depth shows through the globe.
    twins.change([](auto& globe) {
        auto marker = farthestBack(globe);
        const auto& disc = marker->childNodes()[0]->geometry();
        for (const auto& material : disc->materials()) material->setReadsFromDepthBuffer(false);
    });
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(twins.frame().first, 0u) << "depth, frame " << frame;
}

TEST(HiddenSubtrees, AMarkerTurningPastTheRimGoesOutOfSightOnceWithoutBlinking) {
    // A disc on the surface of a turning globe, in steps a tenth of a slow
    // frame's turn: near the rim the line of sight grazes the sphere, where
    // rounding once swung the answer back and forth over a dozen steps.
    auto world = scene::Scene::create();
    auto camera = Node::create();
    camera->setCamera(scene::Camera::create());
    camera->setPosition({0, 0, 20});
    world->rootNode()->addChildNode(camera);
    auto globe = Node::create();
    world->rootNode()->addChildNode(globe);
    constexpr float radius = 3;
    globe->addChildNode(Node::create(scene::Sphere::create(radius)));
    auto disc = Node::create(scene::Cylinder::create(0.1f, 0));
    for (const auto& material : disc->geometry()->materials()) {
        material->setDiffuseContents(ui::Color::whiteColor());
        // Seen from either side, so only the globe decides whether it shows.
        material->setDoubleSided(true);
    }
    // Lying on the surface, facing out.
    disc->setPosition({0, 0, radius});
    disc->setOrientation(scene::Quaternion::fromAxisAngle({1, 0, 0}, 1.5707964f));
    globe->addChildNode(disc);
    auto view = scene::SceneView::create({0, 0, 375, 667});
    view->setScene(world);
    view->setPointOfView(camera);
    scene::testing::FrameBench bench(375, 667, 1);

    // The rim, seen from the camera, lies where the line of sight touches the globe.
    const double rim = std::acos(radius / 20.0);
    int changes = 0;
    bool shownBefore = true;
    for (int step = -40; step <= 40; ++step) {
        const double angle = rim + step * 1e-4;
        globe->setOrientation(scene::Quaternion::fromAxisAngle({1, 0, 0}, static_cast<float>(angle)));
        bench.drawView(*view);
        // The globe is drawn in every frame; the disc's caps, while it shows.
        const bool shown = scene::testing::lastFrame(*view).size() > 1;
        if (step == -40) {
            EXPECT_TRUE(shown) << "in front of the rim";
        }
        if (step == 40) {
            EXPECT_FALSE(shown) << "behind the rim";
        }
        if (step > -40 && shown != shownBefore) ++changes;
        shownBefore = shown;
    }
    EXPECT_EQ(changes, 1) << "the disc went out of sight and came back as the globe turned one way";
}
