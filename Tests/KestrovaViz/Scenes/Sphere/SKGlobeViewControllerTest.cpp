/*
 * Drives a globe controller by calling its methods directly and reading back its nodes, zoom level
 * and callbacks, with no touches involved. Most cases start from `loadedGlobe`, which gives the
 * view a real size so that projection and hit testing have something to work on. Animated work is
 * built as actions, handed to `run`, `runSequence` or `runGroup`, and moves on when the test run
 * loop is advanced. The checks therefore sit before, between and after calls to `advance`, and
 * their order is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "KestrovaViz/Scenes/Sphere/SKGlobeViewController.h"
#include "Platform/Scene/Action.h"
#include "Tests/KestrovaViz/Scenes/SphereStage.h"

using viz::SKGlobeViewController;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// The frame has to be set and laid out before points are projected or hit-tested. With 300 × 600
// the middle of the view is (150, 300), which the pole and fitting tests rely on, and the default
// radius of 1 makes the zoom level equal to the globe's radius in world units.
std::shared_ptr<SKGlobeViewController> loadedGlobe(float radius = 1.0f, float camera = 20.0f) {
    auto globe = SKGlobeViewController::create(radius, {0, 0}, camera);
    globe->view()->setFrame({0, 0, 300, 600});
    globe->view()->layoutIfNeeded();
    return globe;
}

}  // namespace

TEST(SKGlobeViewController, ZoomLimitsFollowTheCameraAndTheNearPlane) {
    // The three rows agree with (camera − 4.5) / radius: (20 − 4.5) / 1 = 15.5, (17.5 − 4.5) / 5 =
    // 2.6 and (16 − 4.5) / 5 = 2.3.
    struct Case {
        float radius, camera, expected;
    } cases[] = {{1.0f, 20.0f, 15.5f}, {5.0f, 17.5f, 2.6f}, {5.0f, 16.0f, 2.3f}};
    for (const auto& c : cases)
        EXPECT_NEAR(SKGlobeViewController::create(c.radius, {0, 0}, c.camera)->maxZoomLevel(), c.expected, 1e-5f);

    auto globe = SKGlobeViewController::create(5.0f, {0, 0}, 17.5f);
    // The near plane has a floor of 1, so 0.5 is raised to it, while 2 is taken as given. Moving
    // it out to 2 lowers the zoom limit to 2.5, which is (17.5 − 5) / 5.
    globe->setMinZNear(0.5f);
    EXPECT_EQ(globe->minZNear(), 1.0f);
    globe->setMinZNear(2.0f);
    EXPECT_EQ(globe->minZNear(), 2.0f);
    EXPECT_NEAR(globe->maxZoomLevel(), 2.5f, 1e-5f);

    // An explicit zoom is not clamped; the far plane follows it.
    globe->loadViewIfNeeded();
    // Level 3 is above the limit of 2.5 just checked, yet both the level and the node's scale take
    // it. The scaled globe has radius 15 and its back lies 32.5 from the camera, so the far plane
    // at 17.5 + 30 = 47.5 still takes it in.
    globe->zoomToLevel(3.0f);
    EXPECT_EQ(globe->zoomLevel, 3.0f);
    EXPECT_EQ(globe->geometryNode()->scale().x, 3.0f);
    EXPECT_NEAR(globe->cameraNode()->camera()->zFar(), 17.5 + 6 * 5.0, 1e-4);
}

TEST(SKGlobeViewController, PanTypeMovesAndPitchesTheCamera) {
    auto globe = SKGlobeViewController::create(1.0f, {2, 3}, 20.0f);
    globe->loadViewIfNeeded();
    EXPECT_EQ(globe->cameraNode()->position(), (scene::Vector3{2, 3, 20}));
    // The fixed vertical mode drops the starting offset of (2, 3), raises the camera to 5 and
    // pitches it down by atan2(5, 20), about 0.245 radians, which aims it at the origin from a
    // distance of 20.
    globe->setPanType(viz::PanType::fixedVertical);
    EXPECT_EQ(globe->cameraNode()->position(), (scene::Vector3{0, 5, 20}));
    EXPECT_NEAR(globe->cameraNode()->eulerAngles().x, -std::atan2(5.0f, 20.0f), 1e-5f);
    // Going back to normal centres the camera at (0, 0) and levels it. The offset given to
    // `create` does not come back.
    globe->setPanType(viz::PanType::normal);
    EXPECT_EQ(globe->cameraNode()->position(), (scene::Vector3{0, 0, 20}));
    EXPECT_NEAR(globe->cameraNode()->eulerAngles().x, 0, 1e-6f);
}

TEST(SKGlobeViewController, PointsOffTheGlobeFallBackToItsPoles) {
    auto globe = loadedGlobe();
    // The point is the north pole itself, so the distances are 0 and half a turn; on a globe of
    // radius 1 the angle and the length of the arc are the same number.
    auto poles = globe->distanceFromPoles({0, 1, 0});
    EXPECT_NEAR(poles.north, 0, 1e-3f);
    EXPECT_NEAR(poles.south, pi, 1e-3f);
    // On the globe: the touched point mirrored through the centre.
    const auto onGlobe = globe->closestSpherePoint({150, 300});
    // The middle of the view touches the front of the globe at z = 1, and its mirror image lies at
    // z = −1.
    EXPECT_NEAR(onGlobe.z, -1, 1e-3f);
    // Below the centre line the top pole, above it the bottom one.
    EXPECT_EQ(globe->closestSpherePoint({150, 590}), (scene::Vector3{0, 1, 0}));
    // View coordinates grow downwards, so y = 10 is above the middle at 300. The pole is on the
    // opposite side, in keeping with the mirroring of points that do hit the globe.
    EXPECT_EQ(globe->closestSpherePoint({150, 10}), (scene::Vector3{0, -1, 0}));
}

TEST(SKGlobeViewController, FittingToTheScreenPutsTheGlobesEdgeWhereTheFractionSays) {
    auto globe = loadedGlobe();
    for (float fraction : {1.0f, 0.5f}) {
        globe->zoomSphereToFitScreen(fraction);
        // The globe's right edge is at x = zoom level because the radius is 1. A fraction of 1
        // puts it at 300, the view's right border; 0.5 puts it at 300 × 0.75 = 225, so the globe
        // spans 75 to 225, half the width.
        const auto edge = globe->sceneView()->projectPoint({globe->zoomLevel, 0, 0});
        EXPECT_NEAR(edge.x, 300 * (fraction + (1 - fraction) / 2), 0.5) << fraction;
    }
}

TEST(SKGlobeViewController, SequencesPlayInTurnAndGroupsReportOnceAfterTheLongest) {
    auto globe = loadedGlobe();
    std::vector<std::string> order;
    auto node = globe->geometryNode();
    auto step = [&](const std::string& name, double duration) {
        // The callback runs after the step has been started, so the name is captured by copy;
        // `order` outlives the run and can be captured by reference.
        return viz::SphereAction{scene::Action::wait(duration), node, [&order, name] { order.push_back(name); }};
    };
    globe->runSequence({step("a", 0.1), step("b", 0.1), step("c", 0.1)}, [&] { order.push_back("done"); });
    // At 0.15 the first step of 0.1 is over and the second is half way, so a sequence that started
    // its steps together would already show more than "a".
    testsupport::runLoop().advance(0.15);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    testsupport::runLoop().advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "done"}));

    order.clear();
    // The longer action is listed first to show that callbacks follow the finishing times, 0.1 and
    // then 0.5, and not the order of the list.
    globe->runGroup({step("long", 0.5), step("short", 0.1)}, [&] { order.push_back("done"); });
    testsupport::runLoop().advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"short", "long", "done"}));

    int empty = 0;
    globe->runSequence({}, [&] { ++empty; });
    globe->runGroup({}, [&] { ++empty; });
    // Both completions must have run without the run loop being advanced: empty lists complete
    // within the call itself.
    EXPECT_EQ(empty, 2);
}

TEST(SKGlobeViewController, VerticalAxisRotationsTakeTheAngleAsComputedEvenTheLongWay) {
    struct Case {
        scene::Vector3 location;
        // The angle brings the location round to face the viewer on +z. A point at +x needs a
        // quarter turn in the negative direction, one at −x a quarter turn in the positive one.
        float angle;
    } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, -pi / 2}, {{-1, 0, 0}, pi / 2}, {{-1, 0, -0.01f}, -3 * pi / 2 + 0.01f}};
    for (const auto& c : cases) {
        auto globe = loadedGlobe();
        globe->run(globe->rotateSphereAroundVerticalAxesAction(c.location, 0.03));
        testsupport::runLoop().advance(1);
        const auto q = globe->geometryNode()->orientation();
        // The rotation is about the vertical axis alone, so y and w are enough to recover its
        // angle. A quaternion and its negative describe the same orientation, hence the comparison
        // modulo a full turn.
        const float turned = 2 * std::atan2(q.y, q.w);
        EXPECT_NEAR(std::remainder(turned - c.angle, 2 * pi), 0, 1e-3f) << c.location.x;
    }
    // A location already in front gives no usable axis: nothing turns.
    auto globe = loadedGlobe();
    globe->run(globe->rotateSphereActionToLocation({0, 0, 1}));
    testsupport::runLoop().advance(1);
    EXPECT_EQ(globe->geometryNode()->orientation(), scene::Quaternion::identity());
}

TEST(SKGlobeViewController, ZoomActionsRecordTheLevelOnlyWhenTheyEnd) {
    auto globe = loadedGlobe();
    bool done = false;
    globe->run(globe->zoomAction(2.0f, 0.5), [&] {
        done = true;
        // The level is already recorded when the completion runs, so a completion may rely on it.
        EXPECT_EQ(globe->zoomLevel, 2.0f);
    });
    testsupport::runLoop().advance(0.25);
    // Half way through the 0.5 seconds the level still reads 1, so during an animation it is not a
    // measure of what is on screen.
    EXPECT_EQ(globe->zoomLevel, 1.0f);
    testsupport::runLoop().advance(1);
    EXPECT_TRUE(done);

    // A group framing with one node zooms as far as allowed.
    auto marker = scene::Node::create();
    marker->setPosition({0, 0, 1});
    globe->geometryNode()->addChildNode(marker);
    auto framing = globe->rotateSphereActionToNodeGroup({marker}, 0.2);
    // The framing comes back as two actions that have to be run together as a group; an empty list
    // of nodes gives no actions at all.
    ASSERT_EQ(framing.size(), 2u);
    globe->runGroup(framing);
    testsupport::runLoop().advance(1);
    EXPECT_NEAR(globe->zoomLevel, globe->maxZoomLevel(), 1e-5f);
    EXPECT_TRUE(globe->rotateSphereActionToNodeGroup({}).empty());
}

TEST(SKGlobeViewController, TheCorrectionAfterAGestureStillCompletesWhenNothingNeedsMoving) {
    auto globe = loadedGlobe();
    bool done = false;
    // The completion is handed to the action and not to `run`. It must still fire when there is no
    // correction to make, or a caller waiting for the end of a gesture would wait for good.
    globe->run(globe->adjustCameraPositionAction([&] { done = true; }));
    testsupport::runLoop().advance(0.01);
    EXPECT_TRUE(done);
    EXPECT_EQ(globe->geometryNode()->position(), (scene::Vector3{0, 0, 0}));
    // The centre already lies on the middle line: no vertical move.
    EXPECT_FALSE(globe->moveVerticallyAction({0, 0, 0}, 0.5));
    // The same point aimed at a quarter instead of the middle does need a move, so an action is
    // returned.
    EXPECT_TRUE(globe->moveVerticallyAction({0, 0, 0}, 0.25));
}

TEST(SKGlobeViewController, RemovingAndMovingNodesKeepTheirPromises) {
    auto globe = loadedGlobe();
    std::vector<std::shared_ptr<scene::Node>> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(scene::Node::create());
        globe->geometryNode()->addChildNode(nodes.back());
    }
    int completions = 0;
    globe->remove({nodes[0]}, false, [&] { ++completions; });
    // Without animation the removal and its completion happen inside the call.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(nodes[0]->parent());

    globe->remove({nodes[1], nodes[2]}, true, [&] { ++completions; });
    testsupport::runLoop().advance(0.25);
    // An animated removal keeps its nodes in the tree until the animation ends. Two nodes then
    // give one completion between them, taking the count from 1 to 2.
    EXPECT_TRUE(nodes[1]->parent());
    testsupport::runLoop().advance(1);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(nodes[1]->parent());
    EXPECT_FALSE(nodes[2]->parent());
    // Nothing to animate still completes, once the run loop has been given a chance to run.
    globe->remove({}, true, [&] { ++completions; });
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(completions, 3);

    // An animated move lifts the node's constraints only while it runs.
    auto marker = scene::Node::create();
    auto lookAt = scene::LookAtConstraint::create(globe->geometryNode());
    marker->setConstraints(scene::Node::ConstraintList{lookAt});
    globe->geometryNode()->addChildNode(marker);
    globe->move(marker, {1, 2, 3}, true);
    // The list is emptied as soon as the move starts, not on its first frame. Afterwards the very
    // same constraint object must be back, not a copy.
    EXPECT_TRUE(marker->constraints()->empty());
    testsupport::runLoop().advance(1);
    EXPECT_EQ(marker->position(), (scene::Vector3{1, 2, 3}));
    ASSERT_EQ(marker->constraints()->size(), 1u);
    EXPECT_EQ(marker->constraints()->front(), lookAt);
}

TEST(SKGlobeViewController, DrawingPrimitivesBuildTheirNodesOnTheGlobe) {
    auto globe = loadedGlobe();
    auto triangle = globe->addTriangle({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(triangle->parent(), globe->geometryNode());
    EXPECT_EQ(triangle->childNodes().size(), 1u);

    auto line = globe->addLine({0, 0, 1}, {1, 0, 0});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->renderingOrder(), 50);
    const auto& points = line->geometry()->source(scene::GeometrySource::Semantic::vertex)->vectors();
    ASSERT_EQ(points.size(), 4u);
    // Points 0 and 3 are the two sides of the ribbon at one end: 0.03 apart, with their midpoint
    // at 1.01, just clear of the globe's surface at 1.
    EXPECT_NEAR((points[0] - points[3]).length(), 0.03f, 1e-5f);
    EXPECT_NEAR(((points[0] + points[3]) * 0.5f).length(), 1.01f, 1e-5f);
    // Ends in line with the centre give the ribbon no width: nothing is drawn.
    EXPECT_FALSE(globe->addLine({0, 0, 1}, {0, 0, 1}));
    // An end at the centre is in line with it whatever the other end is, so this is the same case
    // as two equal ends.
    EXPECT_FALSE(globe->addLine({0, 0, 0}, {1, 0, 0}));

    auto object = viz::VizUserAccountViewModel::create(viztest::account("1", "A"), {0, 0});
    auto sphere = globe->addSphere({0, 1, 0}, 0.2f, object, ui::Color::redColor());
    // Adding the sphere also ties the view model to its node. The visible shape hangs on
    // `shapeNode()`, which is why the returned node has no geometry of its own.
    EXPECT_EQ(object->node(), sphere);
    EXPECT_TRUE(sphere->shapeNode()->isFrontSelectable);
    EXPECT_FALSE(sphere->shapeNode()->isBackSelectable);
    EXPECT_FALSE(sphere->geometry());

    auto marker = globe->addCylinderMarker({0, 0, 1}, 0.3f, object, 1);
    auto title = viz::SceneLabel::create();
    title->text = "Title";
    auto subtitle = viz::SceneLabel::create();
    subtitle->text = "Subtitle";
    auto screen = globe->addScreen(title, subtitle, 1.0f, marker);
    // The title's node comes first and the subtitle's second. They are children of the marker and
    // so move with it.
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_EQ(screen[0]->sceneLabel, title);
    EXPECT_EQ(screen[1]->sceneLabel, subtitle);
    EXPECT_EQ(screen[0]->renderingOrder(), 200);
    EXPECT_EQ(screen[0]->parent(), marker);
    EXPECT_FALSE(screen[0]->isSelectable);
    // Without depth reads the text is not hidden by geometry that lies in front of it.
    EXPECT_FALSE(screen[0]->geometry()->firstMaterial()->readsFromDepthBuffer());
}
