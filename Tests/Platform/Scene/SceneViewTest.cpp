#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Scene/Action.h"
#include "Platform/Scene/Camera.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/SceneRenderer.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/Scene/SceneViewTesting.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Text.h"
#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Support/TestSupport.h"
#include "Tests/Support/VectorAssertions.h"

using scene::HitTestOptions;
using scene::Material;
using scene::Matrix4;
using scene::Node;
using scene::Vector3;
using testsupport::expectNear;
using ui::Color;

namespace {

constexpr float viewHalfPi = std::numbers::pi_v<float> / 2;

// How far apart two positions may be and still count as the same here.
constexpr float viewTolerance = 1e-3f;

// A scene seen from (0, 0, 10) down −z, in a 300 × 300 point view.
struct Stage {
    std::shared_ptr<scene::Scene> world = scene::Scene::create();
    std::shared_ptr<Node> camera = Node::create();
    std::shared_ptr<scene::SceneView> view = scene::SceneView::create({0, 0, 300, 300});

    Stage() {
        camera->setCamera(scene::Camera::create());
        camera->setPosition({0, 0, 10});
        world->rootNode()->addChildNode(camera);
        view->setScene(world);
        view->setPointOfView(camera);
        view->setBackgroundColor(Color::whiteColor());
    }

    std::shared_ptr<Node> add(std::shared_ptr<scene::Geometry> geometry, Vector3 position,
                              const std::shared_ptr<Node>& parent = nullptr) {
        auto node = Node::create(std::move(geometry));
        node->setPosition(position);
        (parent ? parent : world->rootNode())->addChildNode(node);
        return node;
    }

    // A flat disc facing the camera: a thin cylinder given the markers' quarter turns.
    std::shared_ptr<Node> disc(float radius, Vector3 position, Material::Contents top,
                               const std::shared_ptr<Node>& parent = nullptr) {
        auto cylinder = scene::Cylinder::create(radius, 0.01f);
        auto wrap = Material::create();
        wrap->setDiffuseContents(Color::clearColor());
        auto topMaterial = Material::create();
        topMaterial->setDiffuseContents(std::move(top));
        auto bottom = Material::create();
        bottom->setDiffuseContents(Color::clearColor());
        cylinder->setMaterials({wrap, topMaterial, bottom});
        auto node = add(cylinder, position, parent);
        Matrix4 turns = Matrix4::rotate(Matrix4::identity(), viewHalfPi, 1, 0, 0);
        turns = Matrix4::rotate(turns, viewHalfPi, 0, 0, 1);
        node->setTransform(turns * Matrix4::translation(position));
        return node;
    }

    Color pixelAt(const ui::Image& image, Vector3 viewPoint) const {
        return image.pixelColor(static_cast<int>(viewPoint.x * image.scale()),
                                static_cast<int>(viewPoint.y * image.scale()));
    }
    Color pixelAt(const ui::Image& image, double x, double y) const {
        return pixelAt(image, Vector3{float(x), float(y), 0});
    }
};

std::shared_ptr<ui::Image> quadrants() {
    return ui::ImageRenderer({40, 40}, 1).image([](ui::GraphicsContext& c) {
        c.fill({0, 0, 20, 20}, Color::redColor());
        c.fill({20, 0, 20, 20}, Color::greenColor());
        c.fill({0, 20, 20, 20}, Color::blueColor());
        c.fill({20, 20, 20, 20}, Color::yellowColor());
    });
}

bool near(const Color& a, const Color& b, double viewTolerance = 0.08) {
    return std::fabs(a.red - b.red) < viewTolerance && std::fabs(a.green - b.green) < viewTolerance &&
           std::fabs(a.blue - b.blue) < viewTolerance && std::fabs(a.alpha - b.alpha) < viewTolerance;
}

std::shared_ptr<Material> colourMaterial(const Color& colour) {
    auto m = Material::create();
    m->setDiffuseContents(colour);
    return m;
}

}  // namespace

TEST(SceneView, ProjectionAndUnprojectionRoundTrip) {
    Stage stage;
    expectNear(stage.view->projectPoint({0, 0, 0}), {150, 150, stage.view->projectPoint({0, 0, 0}).z}, viewTolerance);
    EXPECT_NEAR(stage.view->projectPoint({0, 0, 9}).z, 0, 1e-5);    // the near plane
    EXPECT_NEAR(stage.view->projectPoint({0, 0, -90}).z, 1, 1e-5);  // the far plane
    // y grows downwards, x to the right.
    EXPECT_LT(stage.view->projectPoint({0, 1, 0}).y, 150);
    EXPECT_GT(stage.view->projectPoint({1, 0, 0}).x, 150);

    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, -20}, {3, -3, 8}};
    for (const auto& p : points) expectNear(stage.view->unprojectPoint(stage.view->projectPoint(p)), p, 2e-3f);
    const Vector3 viewPoints[] = {{0, 0, 0.5f}, {300, 300, 0.9f}, {75, 220, 0.1f}};
    for (const auto& v : viewPoints) expectNear(stage.view->projectPoint(stage.view->unprojectPoint(v)), v, 2e-3f);

    // A moved, turned camera: still a round trip.
    stage.camera->setPosition({3, 4, 12});
    stage.camera->setEulerAngles({-0.3f, 0.2f, 0.1f});
    for (const auto& p : points) expectNear(stage.view->unprojectPoint(stage.view->projectPoint(p)), p, 2e-3f);
}

TEST(SceneView, HitTestFindsSpheresDiscsAndTextNearestFirst) {
    Stage stage;
    auto sphere = stage.add(scene::Sphere::create(1), {0, 0, 0});
    auto front = stage.disc(0.5f, {0, 0, 2}, Color::redColor());
    auto back = stage.disc(0.5f, {0, 0, -2}, Color::blueColor());
    sphere->geometry()->firstMaterial()->setDiffuseContents(Color::clearColor());  // invisible still hits

    HitTestOptions all;
    all.searchMode = HitTestOptions::SearchMode::all;
    auto hits = stage.view->hitTestNodes({150, 150}, all);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].node, front);
    EXPECT_EQ(hits[1].node, sphere);
    EXPECT_EQ(hits[2].node, back);
    expectNear(hits[1].worldCoordinates, {0, 0, 1}, viewTolerance);
    expectNear(hits[1].worldNormal, {0, 0, 1}, viewTolerance);
    EXPECT_NEAR(hits[0].worldCoordinates.z, 2.005f, 1e-3f);

    auto closest = stage.view->hitTestNodes({150, 150});
    ASSERT_EQ(closest.size(), 1u);
    EXPECT_EQ(closest[0].node, front);

    front->setOpacity(0);
    EXPECT_EQ(stage.view->hitTestNodes({150, 150})[0].node, front);
    front->setHidden(true);
    EXPECT_EQ(stage.view->hitTestNodes({150, 150})[0].node, sphere);
    HitTestOptions withHidden = all;
    withHidden.ignoreHiddenNodes = false;
    EXPECT_EQ(stage.view->hitTestNodes({150, 150}, withHidden).size(), 3u);

    HitTestOptions onlyBack = all;
    onlyBack.rootNode = back;
    hits = stage.view->hitTestNodes({150, 150}, onlyBack);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].node, back);

    // Beside the sphere's outline but inside its bounding box.
    Vector3 corner = stage.view->projectPoint({0.9f, 0.9f, 1});
    EXPECT_TRUE(stage.view->hitTestNodes({corner.x, corner.y}, all).empty());
    HitTestOptions boxes = all;
    boxes.boundingBoxOnly = true;
    hits = stage.view->hitTestNodes({corner.x, corner.y}, boxes);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].node, sphere);
}

TEST(SceneView, HitTestFindsTextLabelsInFrontOfAndBehindOtherNodes) {
    Stage stage;
    auto text = scene::Text::create("Label", 0);
    text->setFont(ui::Font::systemFont(100));
    auto sphere = stage.add(scene::Sphere::create(1), {0, 0, 0});
    auto label = stage.add(text, {-1, 0, 2});
    label->setScale({0.01f, 0.01f, 0.01f});
    auto box = text->boundingBox();
    Vector3 middle = label->worldTransform().transformPoint((box.min + box.max) * 0.5f);
    Vector3 at = stage.view->projectPoint(middle);

    HitTestOptions all;
    all.searchMode = HitTestOptions::SearchMode::all;
    auto hits = stage.view->hitTestNodes({at.x, at.y}, all);
    ASSERT_GE(hits.size(), 1u);
    EXPECT_EQ(hits[0].node, label);

    label->setPosition({-1, 0, -2});
    middle = label->worldTransform().transformPoint((box.min + box.max) * 0.5f);
    at = stage.view->projectPoint(middle);
    hits = stage.view->hitTestNodes({at.x, at.y}, all);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node, sphere);
    EXPECT_EQ(hits[1].node, label);
}

TEST(SceneView, HitTestsAndProjectionsSeeDueActionsAndConstraints) {
    Stage stage;
    auto ball = stage.add(scene::Sphere::create(0.5f), {0, 0, 0});
    ball->runAction(scene::Action::moveBy({2, 0, 0}, 1));
    testsupport::runLoop().advance(1);
    // Nothing read the node since: the view applies what is due first.
    Vector3 at = stage.view->projectPoint({2, 0, 0});
    auto hits = stage.view->hitTestNodes({at.x, at.y});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].node, ball);

    ball->setConstraints(Node::ConstraintList{scene::TransformConstraint::create([](Node&, const Matrix4& proposed) {
        return proposed * Matrix4::translation({0, 2, 0});
    })});
    EXPECT_TRUE(stage.view->hitTestNodes({at.x, at.y}).empty());
    at = stage.view->projectPoint({2, 2, 0});
    EXPECT_EQ(stage.view->hitTestNodes({at.x, at.y}).size(), 1u);
}

// Projections read only the point of view: its due actions and the
// constraints on it and on its ancestors count as they would in a frame.
TEST(SceneView, ProjectionsFollowThePointOfViewsActionsAndConstraintsWithoutAFrame) {
    Stage stage;
    stage.camera->runAction(scene::Action::moveBy({2, 0, 0}, 1));
    testsupport::runLoop().advance(1);
    const Vector3 moved = stage.view->projectPoint({2, 0, 0});
    EXPECT_NEAR(moved.x, 150, viewTolerance);
    EXPECT_NEAR(moved.y, 150, viewTolerance);

    auto rig = Node::create();
    stage.world->rootNode()->addChildNode(rig);
    rig->addChildNode(stage.camera);
    rig->setConstraints(Node::ConstraintList{scene::TransformConstraint::create([](Node&, const Matrix4& proposed) {
        return proposed * Matrix4::translation({0, 3, 0});
    })});
    const Vector3 seen = stage.view->projectPoint({2, 3, 0});
    EXPECT_NEAR(seen.x, 150, viewTolerance);
    EXPECT_NEAR(seen.y, 150, viewTolerance);
    const Vector3 back = stage.view->unprojectPoint(seen);
    EXPECT_NEAR(back.x, 2, viewTolerance);
    EXPECT_NEAR(back.y, 3, viewTolerance);
}

TEST(SceneView, MarkerImagesAreDrawnUprightAfterTheQuarterTurns) {
    Stage stage;
    auto marker = stage.disc(2, {0, 0, 0}, quadrants());
    auto image = stage.view->snapshot();
    const Vector3 c = stage.view->projectPoint({0, 0, 0});
    const double d = 15;
    EXPECT_TRUE(near(stage.pixelAt(*image, c.x - d, c.y - d), Color::redColor()));
    EXPECT_TRUE(near(stage.pixelAt(*image, c.x + d, c.y - d), Color::greenColor()));
    EXPECT_TRUE(near(stage.pixelAt(*image, c.x - d, c.y + d), Color::blueColor()));
    EXPECT_TRUE(near(stage.pixelAt(*image, c.x + d, c.y + d), Color::yellowColor()));
    // Round: the corners of the picture fall outside the disc.
    const double r = stage.view->projectPoint({2, 0, 0}).x - c.x;
    EXPECT_TRUE(near(stage.pixelAt(*image, c.x + r * 0.8, c.y - r * 0.8), Color::whiteColor()));

    // Swapping the cap materials (the far-side look) shows the bottom material.
    auto materials = marker->geometry()->materials();
    materials[2]->setDiffuseContents(Color::blackColor());
    marker->geometry()->setMaterials({materials[0], materials[2], materials[1]});
    image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, c.x - d, c.y - d), Color::blackColor()));
}

TEST(SceneView, SlantedMarkerImagesKeepTheirQuadrantsAndStayInsideClips) {
    Stage stage;
    auto marker = stage.disc(2, {0, 0, 0}, quadrants());
    // Turned about a slanting axis: no longer upright on screen, yet wide enough to be drawn whole.
    const Matrix4 turn = Matrix4::rotation(0.8f, Vector3{1, 1, 0}.normalized());
    marker->setTransform(marker->transform() * turn);
    struct Quarter {
        Vector3 point;
        Color colour;
    };
    const Quarter quarters[] = {{{-1, 1, 0}, Color::redColor()},
                                {{1, 1, 0}, Color::greenColor()},
                                {{-1, -1, 0}, Color::blueColor()},
                                {{1, -1, 0}, Color::yellowColor()}};
    auto image = stage.view->snapshot();
    for (const auto& quarter : quarters) {
        const Vector3 at = stage.view->projectPoint(turn.transformPoint(quarter.point));
        EXPECT_TRUE(near(stage.pixelAt(*image, at), quarter.colour)) << at.x << ", " << at.y;
    }
    // The picture's corners fall outside the disc.
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint(turn.transformPoint({1.8f, 1.8f, 0}))),
                     Color::whiteColor()));

    // Clipped to the left half, by a rectangle and by a path, the right half is not drawn.
    const auto rectangle = ui::BezierPath::rect({0, 0, 150, 300});
    const auto oval = ui::BezierPath::oval({-150, 0, 300, 300});
    for (const auto* clip : {&rectangle, &oval}) {
        image = ui::ImageRenderer({300, 300}, 1).image([&](ui::GraphicsContext& context) {
            context.clip(*clip);
            stage.view->render(context);
        });
        for (const auto& quarter : quarters) {
            const Vector3 at = stage.view->projectPoint(turn.transformPoint(quarter.point));
            EXPECT_EQ(near(stage.pixelAt(*image, at), quarter.colour), at.x < 150) << at.x << ", " << at.y;
        }
    }
}

TEST(SceneView, DepthReadingNodesHideBehindInvisibleSpheresAndOthersDrawOver) {
    Stage stage;
    auto panning = stage.add(scene::Sphere::create(2), {0, 0, 0});
    panning->geometry()->firstMaterial()->setDiffuseContents(Color::white(0.5, 0));
    auto front = stage.disc(0.3f, {-1, 0, 2.5f}, Color::redColor());
    auto hidden = stage.disc(0.3f, {1, 0, -1.5f}, Color::greenColor());
    auto overlay = stage.disc(0.3f, {0, 1, -1.5f}, Color::blueColor());
    overlay->geometry()->materials()[1]->setReadsFromDepthBuffer(false);

    auto image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({-1, 0, 2.5f})), Color::redColor()));
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({1, 0, -1.5f})), Color::whiteColor()));
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({0, 1, -1.5f})), Color::blueColor()));

    // Out of the sphere's shadow it shows again.
    hidden->setTransform(hidden->transform() * Matrix4::translation({3, 0, 0}));
    image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({4, 0, -1.5f})), Color::greenColor()));
}

TEST(SceneView, OpacityMultipliesDownTheTreeAndRenderingOrderDrawsLaterOnTop) {
    Stage stage;
    auto parent = Node::create();
    stage.world->rootNode()->addChildNode(parent);
    parent->setOpacity(0.5);
    auto faint = stage.disc(0.5f, {-2, 0, 0}, Color::redColor(), parent);
    faint->setOpacity(0.5);
    auto image = stage.view->snapshot();
    // A quarter of red over white.
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({-2, 0, 0})), Color::rgba(1, 0.75, 0.75), 0.03));

    // The nearer disc draws first when its order is lower, so the farther one covers it.
    auto nearer = stage.disc(0.5f, {2, 0, 1}, Color::redColor());
    auto farther = stage.disc(0.5f, {2, 0, -1}, Color::blueColor());
    const Vector3 at = stage.view->projectPoint({2, 0, 1});
    image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, at), Color::redColor()));
    farther->setRenderingOrder(100);
    image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, at), Color::blueColor()));
}

TEST(SceneView, RenderingOrderThenNearnessThenTreeOrderDecideWhatDrawsOnTop) {
    // Two discs over one point: the first is added to the tree first.
    struct Case {
        const char* what;
        int firstOrder;
        float firstZ;
        int secondOrder;
        float secondZ;
        bool firstOnTop;
    };
    const Case cases[] = {
        {"a higher order over a nearer disc", 2, -1, -3, 1, true},
        {"negative orders", -2, -1, -7, 1, true},
        {"the extremes of the orders", INT_MAX, -1, INT_MIN, 1, true},
        {"one order, the nearer on top", 4, 1, 4, -1, true},
        {"one order, the nearer on top, added last", 4, -1, 4, 1, false},
        {"one order and depth, the later in the tree", 0, 0, 0, 0, false},
    };
    for (const Case& test : cases) {
        Stage stage;
        auto first = stage.disc(0.5f, {0, 0, test.firstZ}, Color::redColor());
        auto second = stage.disc(0.5f, {0, 0, test.secondZ}, Color::blueColor());
        first->setRenderingOrder(test.firstOrder);
        second->setRenderingOrder(test.secondOrder);
        auto image = stage.view->snapshot();
        const Color top = stage.pixelAt(*image, stage.view->projectPoint({0, 0, 0}));
        EXPECT_TRUE(near(top, test.firstOnTop ? Color::redColor() : Color::blueColor())) << test.what;
    }
}

TEST(SceneView, DiscsPlacedAtNoNumberDrawNothingAndLeaveTheOthersInDepthOrder) {
    // Depths that are not numbers compare neither before nor after any other:
    // sorting them among the others must neither fail nor disorder the rest.
    Stage stage;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The nearer disc first in the tree: only its depth puts it on top.
    stage.disc(0.5f, {0, 0, 1}, Color::redColor());
    for (int i = 0; i < 40; ++i) {
        // Seen from both sides, so that no culling drops it before the sort.
        stage.disc(0.5f, {nan, 0, nan}, Color::greenColor())->geometry()->materialAt(1)->setDoubleSided(true);
        stage.disc(0.3f, {-3.0f + 0.15f * static_cast<float>(i), 3, 0.01f * static_cast<float>(i)}, Color::blueColor());
    }
    stage.disc(0.5f, {0, 0, -1}, Color::blueColor());
    auto image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({0, 0, 1})), Color::redColor()));
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({-3, 3, 0})), Color::blueColor()));
}

TEST(SceneView, CustomTrianglesAreCulledByWindingAndLinesAreDrawn) {
    Stage stage;
    auto vertices = scene::GeometrySource::createVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {-3, 2, 0}, {3, 2, 0}});
    auto counterClockwise = scene::GeometryElement::create(std::vector<std::uint16_t>{0, 1, 2},
                                                           scene::GeometryElement::PrimitiveType::triangles);
    auto clockwise = scene::GeometryElement::create(std::vector<std::uint32_t>{0, 2, 1},
                                                    scene::GeometryElement::PrimitiveType::triangles);
    auto line =
        scene::GeometryElement::create(std::vector<std::uint16_t>{3, 4}, scene::GeometryElement::PrimitiveType::line);
    auto facing = scene::Geometry::create({vertices}, {counterClockwise, line});
    facing->setMaterials({colourMaterial(Color::redColor()), colourMaterial(Color::blueColor())});
    auto turnedAway = scene::Geometry::create({vertices}, {clockwise});
    turnedAway->setMaterials({colourMaterial(Color::greenColor())});
    EXPECT_EQ(turnedAway->elements()[0]->indices(), (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_EQ(turnedAway->elements()[0]->bytesPerIndex(), 4);

    stage.add(facing, {-2, 0, 0});
    auto away = stage.add(turnedAway, {2, 0, 0});
    auto image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({-2, -0.3f, 0})), Color::redColor()));
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({2, -0.3f, 0})), Color::whiteColor()));
    // The one-pixel line: somewhere within a pixel of where it projects.
    const Vector3 onLine = stage.view->projectPoint({-2, 2, 0});
    bool lineFound = false;
    for (int dy = -1; dy <= 1; ++dy)
        lineFound = lineFound || near(stage.pixelAt(*image, onLine.x, onLine.y + dy), Color::blueColor());
    EXPECT_TRUE(lineFound);

    turnedAway->firstMaterial()->setDoubleSided(true);
    image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({2, -0.3f, 0})), Color::greenColor()));
    turnedAway->firstMaterial()->setDoubleSided(false);
    turnedAway->firstMaterial()->setCullMode(Material::CullMode::front);
    image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, stage.view->projectPoint({2, -0.3f, 0})), Color::greenColor()));
    (void)away;
}

TEST(GeometrySource, RawDataIsReadBackAndShortBuffersReadLess) {
    auto source = scene::GeometrySource::createVertices({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(source->data().size(), 24u);
    EXPECT_EQ(source->vectorCount(), 2);
    // A count larger than the bytes hold reads only what is there.
    auto lying =
        scene::GeometrySource::create(source->data(), scene::GeometrySource::Semantic::vertex, 10, true, 3, 4, 0, 12);
    ASSERT_EQ(lying->vectors().size(), 2u);
    EXPECT_EQ(lying->vectors()[1], (Vector3{4, 5, 6}));
    // Stride 0 reads packed vectors; a wider stride skips interleaved data.
    auto packed =
        scene::GeometrySource::create(source->data(), scene::GeometrySource::Semantic::vertex, 2, true, 3, 4, 0, 0);
    ASSERT_EQ(packed->vectors().size(), 2u);
    EXPECT_EQ(packed->vectors()[1], (Vector3{4, 5, 6}));
    auto interleaved =
        scene::GeometrySource::create(source->data(), scene::GeometrySource::Semantic::normal, 2, true, 3, 4, 12, 24);
    ASSERT_EQ(interleaved->vectors().size(), 1u);
    EXPECT_EQ(interleaved->vectors()[0], (Vector3{4, 5, 6}));
    auto element = scene::GeometryElement::create(std::vector<std::uint8_t>{1, 0, 2, 0, 3, 0, 4},
                                                  scene::GeometryElement::PrimitiveType::triangles, 5, 2);
    EXPECT_EQ(element->indices(), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(element->data().size(), 7u);
}

TEST(SceneView, FramesAreAskedForOnlyWhenSomethingChanged) {
    Stage stage;
    auto ball = stage.add(scene::Sphere::create(1), {0, 0, 0});
    auto draw = [&] { ui::ImageRenderer({300, 300}).image([&](ui::GraphicsContext& c) { stage.view->render(c); }); };
    draw();
    EXPECT_FALSE(stage.view->needsFrame());
    ball->geometry()->firstMaterial()->setDiffuseContents(Color::redColor());
    EXPECT_TRUE(stage.view->needsFrame());
    draw();
    EXPECT_FALSE(stage.view->needsFrame());
    ball->runAction(scene::Action::moveBy({1, 0, 0}, 1));
    EXPECT_TRUE(stage.view->needsFrame());
    testsupport::runLoop().advance(2);
    draw();
    EXPECT_FALSE(stage.view->needsFrame());
}

TEST(SceneView, UpdateCallbackRunsBeforeEachFrameAndPrepareCompletesLater) {
    Stage stage;
    int frames = 0;
    stage.view->setUpdateCallback([&](scene::SceneView&, double) { ++frames; });
    stage.view->snapshot();
    EXPECT_EQ(frames, 1);
    bool prepared = false;
    stage.view->prepare({stage.world}, [&](bool ok) { prepared = ok; });
    EXPECT_FALSE(prepared);
    testsupport::runLoop().runUntilIdle();
    EXPECT_TRUE(prepared);
}

TEST(SceneView, ConstraintBlocksMayTakeNodesOutOfTheTreeWhileAFrameIsDrawn) {
    Stage stage;
    auto remover = stage.add(scene::Sphere::create(0.5f), {-2, 0, 0});
    // Only the tree holds these: taking them out frees them unless the walk keeps them.
    stage.add(scene::Sphere::create(0.5f), {0, 0, 0});
    stage.disc(0.5f, {2, 0, 0}, Color::redColor());
    std::weak_ptr<Node> watched = stage.world->rootNode()->childNodes().back();
    remover->setConstraints(Node::ConstraintList{scene::TransformConstraint::create([&stage](Node&, const Matrix4& m) {
        auto& children = stage.world->rootNode()->childNodes();
        if (children.size() > 2) children.back()->removeFromParentNode();
        return m;
    })});
    auto image = stage.view->snapshot();
    ASSERT_TRUE(image);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(stage.world->rootNode()->childNodes().size(), 3u);
}

TEST(SceneView, ConstraintBlocksMayReplaceOrTakeAwayGeometriesAlreadyListedForTheFrame) {
    Stage stage;
    // Enough nodes before it that the renderer reads ahead to it.
    for (int i = 0; i < 10; ++i) stage.disc(0.1f, {-4.5f + 0.3f * i, 3, 0}, Color::greenColor());
    // Drawn before the node whose block changes it, and its only owner.
    auto changed = stage.disc(0.5f, {-2, 0, 0}, Color::redColor());
    auto changer = stage.add(scene::Sphere::create(0.1f), {2, 0, 0});
    std::weak_ptr<scene::Geometry> first = changed->geometry();
    auto blue = scene::Cylinder::create(0.5f, 0.01f);
    blue->setMaterials(
        {colourMaterial(Color::clearColor()), colourMaterial(Color::blueColor()), colourMaterial(Color::clearColor())});
    std::shared_ptr<scene::Geometry> next = blue;
    changer->setConstraints(Node::ConstraintList{scene::TransformConstraint::create([&](Node&, const Matrix4& m) {
        changed->setGeometry(next);
        return m;
    })});
    const Vector3 centre = stage.view->projectPoint({-2, 0, 0});
    auto image = stage.view->snapshot();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(near(stage.pixelAt(*image, centre), Color::blueColor())) << stage.pixelAt(*image, centre).blue;

    next = nullptr;
    changed->setPosition({-2, 0.01f, 0});
    image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, centre), Color::whiteColor()));
}

TEST(SceneView, ARenderingOrderSetByALaterNodesBlockCountsInTheSameFrame) {
    Stage stage;
    auto behind = stage.disc(0.5f, {0, 0, 0}, Color::redColor());
    auto front = stage.disc(0.5f, {0, 0, 1}, Color::greenColor());
    const Vector3 centre = stage.view->projectPoint({0, 0, 0});
    // Set up after the projection, so that the frame's own walk is the first to run the block.
    front->setConstraints(Node::ConstraintList{scene::TransformConstraint::create([&](Node&, const Matrix4& m) {
        behind->setRenderingOrder(10);
        return m;
    })});
    auto image = stage.view->snapshot();
    EXPECT_TRUE(near(stage.pixelAt(*image, centre), Color::redColor()));
}

TEST(SceneView, TapsReachItsGestureRecognisersAndHitTestAtTheirLocation) {
    Stage stage;
    auto window = ui::Window::create({0, 0, 400, 400});
    stage.view->setFrame({50, 50, 300, 300});
    window->addSubview(stage.view);
    auto ball = stage.add(scene::Sphere::create(1), {0, 0, 0});
    ball->geometry()->firstMaterial()->setDiffuseContents(Color::redColor());
    std::shared_ptr<Node> tapped;
    auto tap = ui::TapGestureRecognizer::create([&](ui::GestureRecognizer& recognizer) {
        auto hits = stage.view->hitTestNodes(recognizer.locationIn(stage.view.get()));
        if (!hits.empty()) tapped = hits[0].node;
    });
    stage.view->addGestureRecognizer(tap);
    window->sendTouch(ui::Touch::Phase::began, {200, 200});
    window->sendTouch(ui::Touch::Phase::ended, {200, 200});
    testsupport::runLoop().advance(1);
    EXPECT_EQ(tapped, ball);

    // Drawn inside the window at the view's place.
    auto image = window->snapshot();
    EXPECT_TRUE(near(image->pixelColor(200, 200), Color::redColor()));
    EXPECT_TRUE(near(image->pixelColor(60, 60), Color::whiteColor()));
}

TEST(SceneView, ChangesAskItsWindowForAFrameOnlyWhenTheyHappen) {
    Stage stage;
    auto window = ui::Window::create({0, 0, 300, 300});
    window->addSubview(stage.view);
    window->makeKeyAndVisible();
    auto ball = stage.add(scene::Sphere::create(1), {0, 0, 0});
    int frames = 0;
    stage.view->setUpdateCallback([&](scene::SceneView&, double) { ++frames; });
    testsupport::runLoop().runUntilIdle();
    const int first = frames;
    EXPECT_GE(first, 1);
    testsupport::runLoop().advance(60);
    EXPECT_EQ(frames, first);

    ball->geometry()->firstMaterial()->setDiffuseContents(Color::blueColor());
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(frames, first + 1);
    EXPECT_FALSE(stage.view->needsFrame());

    // A running action asks for frames at its events on the virtual clock,
    // not sixty times a second.
    ball->runAction(scene::Action::moveBy({1, 0, 0}, 10));
    testsupport::runLoop().advance(20);
    EXPECT_LE(frames, first + 4);
    EXPECT_GT(frames, first + 1);
}

// A tap on a scene at rest finds the hit tests' index made in the quiet after the frame that showed it at rest, not
// in the tap, and an index made so finds nodes where they are.
TEST(SceneView, AnIndexForHitTestsIsMadeOnceAFrameShowsTheSceneAtRest) {
    Stage stage;
    auto window = ui::Window::create({0, 0, 300, 300});
    window->addSubview(stage.view);
    window->makeKeyAndVisible();
    auto ball = stage.add(scene::Sphere::create(1), {0, 0, 0});
    testsupport::runLoop().runUntilIdle();
    const auto& world = *stage.view->scene();
    EXPECT_TRUE(scene::testing::hitTestIndexIsCurrent(world));

    ball->runAction(scene::Action::moveBy({3, 0, 0}, 1));
    testsupport::runLoop().advance(1.5);
    EXPECT_TRUE(scene::testing::hitTestIndexIsCurrent(world)) << "made after the frame the move ended in";
    const auto at = stage.view->projectPoint({3, 0, 0});
    const auto hits = stage.view->hitTestNodes({at.x, at.y});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].node, ball);
    EXPECT_TRUE(stage.view->hitTestNodes({150, 150}).empty()) << "nothing is left where the ball was";
}

TEST(SceneView, TextIsDrawnAtTheSizeItsNodeGivesIt) {
    Stage stage;
    auto text = scene::Text::create("HHHH", 0);
    text->setFont(ui::Font::boldSystemFont(100));
    text->firstMaterial()->setDiffuseContents(Color::blackColor());
    auto label = stage.add(text, {-1.5f, 0, 0});
    // The second size reuses the first raster, scaled; the third is rasterised anew.
    for (float scale : {0.01f, 0.011f, 0.013f}) {
        label->setScale({scale, scale, scale});
        const auto box = text->boundingBox();
        const Vector3 left = stage.view->projectPoint(label->worldTransform().transformPoint({box.min.x, 0, 0}));
        const Vector3 right = stage.view->projectPoint(label->worldTransform().transformPoint({box.max.x, 0, 0}));
        const float capMiddle = static_cast<float>(text->font().capHeight() / 2);
        const double y = stage.view->projectPoint(label->worldTransform().transformPoint({0, capMiddle, 0})).y;
        auto image = stage.view->snapshot();
        double inkLeft = -1, inkRight = -1;
        for (int x = 0; x < 300; ++x) {
            if (stage.pixelAt(*image, x, y).red < 0.5) {
                if (inkLeft < 0) inkLeft = x;
                inkRight = x;
            }
        }
        const double width = right.x - left.x;
        EXPECT_NEAR(inkLeft, left.x, width * 0.08) << scale;
        EXPECT_NEAR(inkRight, right.x, width * 0.08) << scale;
    }
}

TEST(SceneView, LabelsBlittedIntoPlainImagesMatchThePainterAtTheEdgesAndUnderClips) {
    Stage stage;
    stage.view->setBackgroundColor(Color::rgba(0.2, 0.4, 0.6, 0.5));
    struct Label {
        Vector3 position;
        Color colour;
        double opacity;
    };
    // Half transparent, in several colours (white is blended on a path of its own), and hanging
    // off each edge of the view.
    const Label labels[] = {
        {{-2, 0.5f, 0}, Color::rgba(0.9, 0.3, 0.1), 1.0}, {{-1, -1, 0}, Color::rgba(0.1, 0.8, 0.4, 0.7), 0.6},
        {{-1.5f, 1.2f, 0}, Color::whiteColor(), 0.3},     {{-0.5f, 2.4f, 0}, Color::whiteColor(), 1.0},
        {{-6.5f, 0, 0}, Color::blackColor(), 1.0},        {{4.5f, -2, 0}, Color::blueColor(), 1.0},
        {{-1, 5.2f, 0}, Color::redColor(), 0.8},          {{0, -5.6f, 0}, Color::greenColor(), 1.0}};
    for (const auto& label : labels) {
        auto text = scene::Text::create("Wavy ink", 0);
        text->setFont(ui::Font::systemFont(60));
        text->firstMaterial()->setDiffuseContents(label.colour);
        auto node = stage.add(text, label.position);
        node->setScale({0.02f, 0.02f, 0.02f});
        node->setOpacity(label.opacity);
    }
    auto render = [&](const ui::BezierPath* clip) {
        return ui::ImageRenderer({300, 300}, 1).image([&](ui::GraphicsContext& context) {
            if (clip) context.clip(*clip);
            stage.view->render(context);
        });
    };
    // An oval clip round the whole view leaves every pixel drawable but sends the drawing through the
    // painter, whose clipped blending rounds a faded label's pixels a step differently.
    auto withinRounding = [](const Color& a, const Color& b) {
        const double step = 1.01 / 255;
        return std::fabs(a.alpha - b.alpha) <= step && std::fabs(a.red * a.alpha - b.red * b.alpha) <= step &&
               std::fabs(a.green * a.alpha - b.green * b.alpha) <= step &&
               std::fabs(a.blue * a.alpha - b.blue * b.alpha) <= step;
    };
    const auto everywhere = ui::BezierPath::oval({-1000, -1000, 2300, 2300});
    const auto window = ui::BezierPath::rect({40, 30, 200, 210});
    const auto direct = render(nullptr);
    const auto painted = render(&everywhere);
    const auto clipped = render(&window);
    int inked = 0, differing = 0, leaked = 0, clippedDiffering = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            const Color d = direct->pixelColor(x, y);
            const Color p = painted->pixelColor(x, y);
            const Color c = clipped->pixelColor(x, y);
            if (!(d == Color::rgba(0.2, 0.4, 0.6, 0.5))) ++inked;
            if (!withinRounding(d, p)) ++differing;
            const bool inside = x >= 40 && x < 240 && y >= 30 && y < 240;
            if (inside && !(c == d)) ++clippedDiffering;
            if (!inside && c.alpha != 0) ++leaked;
        }
    }
    EXPECT_GT(inked, 2000);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(clippedDiffering, 0);
    EXPECT_EQ(leaked, 0);
}

namespace {

// How a test paints the view: onto a canvas of its own each time, as a window paints, at `scale` pixels per point,
// `offset` points from the canvas's corner, within `clip`, over `beneath`.
struct Paint {
    double scale = 1;
    ui::Point offset;
    std::optional<ui::Rect> clip;
    Color beneath = Color::blackColor();
};

std::vector<std::uint8_t> paintView(scene::SceneView& view, const Paint& paint = {}) {
    return ui::ImageRenderer({300, 300}, paint.scale)
        .image([&](ui::GraphicsContext& c) {
            c.fill({0, 0, 300, 300}, paint.beneath);
            c.translate(paint.offset.x, paint.offset.y);
            if (paint.clip) c.clip(*paint.clip);
            view.render(c);
        })
        ->pngData();
}

// The same paint with the frame drawn as if nothing had been kept.
std::vector<std::uint8_t> paintAfresh(scene::SceneView& view, const Paint& paint) {
    scene::testing::setReusesKeptPixels(false);
    auto pixels = paintView(view, paint);
    scene::testing::setReusesKeptPixels(true);
    return pixels;
}

// A ball, a disc showing a picture and a label, over a background that lets what lies beneath show through, and a
// second camera to look from.
struct StillStage : Stage {
    std::shared_ptr<Node> ball;
    std::shared_ptr<Node> picture;
    std::shared_ptr<scene::Text> text = scene::Text::create("Still", 0);
    std::shared_ptr<Node> label;
    std::shared_ptr<Node> otherCamera = Node::create();

    StillStage() {
        view->setBackgroundColor(Color::rgba(0.2, 0.4, 0.6, 0.5));
        ball = add(scene::Sphere::create(1.5f), {-1.5f, 1, 0});
        ball->geometry()->firstMaterial()->setDiffuseContents(Color::redColor());
        picture = disc(1, {2, -1, 0}, quadrants());
        text->setFont(ui::Font::systemFont(60));
        text->firstMaterial()->setDiffuseContents(Color::whiteColor());
        label = add(text, {-3, -3, 0});
        label->setScale({0.02f, 0.02f, 0.02f});
        otherCamera->setCamera(scene::Camera::create());
        otherCamera->setPosition({1, 0.5f, 9});
        world->rootNode()->addChildNode(otherCamera);
    }
};

}  // namespace

// A paint that changes nothing the frame depends on (a highlight elsewhere on the screen, an alert's button over
// the sphere) puts the last frame's pixels back: the first paint of a still scene after its frame draws it again and
// keeps it, and the paints after that draw nothing.
TEST(SceneView, AStillFrameIsPutBackInsteadOfDrawnAgain) {
    StillStage stage;
    const auto first = paintView(*stage.view);
    EXPECT_EQ(paintView(*stage.view), first);
    EXPECT_EQ(scene::testing::framesDrawn(*stage.view), 2u);
    for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(paintView(*stage.view), first);
    EXPECT_EQ(scene::testing::framesDrawn(*stage.view), 2u);
    EXPECT_EQ(scene::testing::framesPutBack(*stage.view), 3u);
    // One frame's pixels, and no more.
    EXPECT_EQ(scene::testing::keptFrameBytes(*stage.view), 300u * 300u * 4u);
}

// A copy of the screen (a screenshot at twice the pixels) taken between frames keeps its own frame: the window's next
// frame still puts back what the last one kept, and the next copy what the last copy kept. A change between them has
// each draw anew what a frame drawn afresh shows.
TEST(SceneView, ACopyOfTheScreenLeavesTheFramesTheirKeptFrame) {
    const auto shown = [](StillStage& stage) {
        auto window = ui::Window::create({0, 0, 300, 300});
        window->addSubview(stage.view);
        window->makeKeyAndVisible();
        testsupport::runLoop().runUntilIdle();
        return window;
    };
    StillStage stage;
    auto window = shown(stage);
    const auto frame = [&] {
        window->setNeedsDisplay();
        window->displayIfNeeded();
    };
    const auto copy = [&] { return window->snapshot(2)->pngData(); };
    frame();
    frame();
    const auto copied = copy();
    EXPECT_EQ(copy(), copied);
    const std::size_t drawn = scene::testing::framesDrawn(*stage.view);
    const std::size_t putBack = scene::testing::framesPutBack(*stage.view);
    frame();
    EXPECT_EQ(copy(), copied);
    EXPECT_EQ(scene::testing::framesDrawn(*stage.view), drawn) << "both are put back";
    EXPECT_EQ(scene::testing::framesPutBack(*stage.view), putBack + 2);
    EXPECT_EQ(ui::testing::pixelsUnlikeTheWholeTree(*window), 0);

    stage.ball->setPosition({-1, 1.5f, 0});
    frame();
    EXPECT_EQ(ui::testing::pixelsUnlikeTheWholeTree(*window), 0);
    const auto movedCopy = copy();
    EXPECT_NE(movedCopy, copied);
    StillStage fresh;
    fresh.ball->setPosition({-1, 1.5f, 0});
    auto freshWindow = shown(fresh);
    EXPECT_EQ(movedCopy, freshWindow->snapshot(2)->pngData()) << "as a copy drawn afresh shows it";
}

// Whatever a frame shows or depends on that changes, the paint after it draws the frame anew and shows what a frame
// drawn afresh shows.
TEST(SceneView, EveryChangeOfWhatAFrameDependsOnDrawsItAnew) {
    const auto otherPicture = ui::ImageRenderer({40, 40}, 1).image([](ui::GraphicsContext& c) {
        c.fill({0, 0, 40, 40}, Color::rgba(0.9, 0.6, 0.1, 1));
    });
    struct Case {
        const char* what;
        std::function<void(StillStage&, Paint&)> change;
    };
    const Case cases[] = {
        {"a node moved",
         [](StillStage& s, Paint&) {
             s.ball->setPosition({-1, 1.5f, 0});
         }},
        {"a node turned",
         [](StillStage& s, Paint&) {
             s.picture->setOrientation(scene::Quaternion::fromAxisAngle({0, 0, 1}, 0.5f) * s.picture->orientation());
         }},
        {"a node added",
         [](StillStage& s, Paint&) {
             s.add(scene::Sphere::create(0.5f), {0, 2.5f, 0});
         }},
        {"a node taken out", [](StillStage& s, Paint&) { s.picture->removeFromParentNode(); }},
        {"a node hidden", [](StillStage& s, Paint&) { s.ball->setHidden(true); }},
        {"a node faded", [](StillStage& s, Paint&) { s.ball->setOpacity(0.4); }},
        {"a material's colour",
         [](StillStage& s, Paint&) { s.ball->geometry()->firstMaterial()->setDiffuseContents(Color::greenColor()); }},
        {"a material's picture",
         [&](StillStage& s, Paint&) { s.picture->geometry()->materials()[1]->setDiffuseContents(otherPicture); }},
        {"a material's transparency",
         [](StillStage& s, Paint&) { s.ball->geometry()->firstMaterial()->setTransparency(0.5); }},
        {"a text's string", [](StillStage& s, Paint&) { s.text->setString("Moved"); }},
        {"a text's font", [](StillStage& s, Paint&) { s.text->setFont(ui::Font::boldSystemFont(60)); }},
        {"the camera moved",
         [](StillStage& s, Paint&) {
             s.camera->setPosition({0.5f, 0, 10});
         }},
        {"the camera's field of view", [](StillStage& s, Paint&) { s.camera->camera()->setFieldOfView(45); }},
        {"the point of view", [](StillStage& s, Paint&) { s.view->setPointOfView(s.otherCamera); }},
        {"the antialiasing",
         [](StillStage& s, Paint&) {
             s.view->setAntialiasingMode(scene::SceneView::AntialiasingMode::multisampling4X);
         }},
        {"the default lighting", [](StillStage& s, Paint&) { s.view->setAutoenablesDefaultLighting(true); }},
        {"the view's background", [](StillStage& s, Paint&) { s.view->setBackgroundColor(Color::yellowColor()); }},
        {"the view's size",
         [](StillStage& s, Paint&) {
             s.view->setFrame({0, 0, 300, 220});
         }},
        {"the view's transform",
         [](StillStage& s, Paint&) { s.view->setTransform(ui::AffineTransform::scale(0.8, 0.8)); }},
        {"its place on the canvas",
         [](StillStage&, Paint& p) {
             p.offset = {7, 5};
         }},
        {"the canvas's pixels per point", [](StillStage&, Paint& p) { p.scale = 2; }},
        {"the clip",
         [](StillStage&, Paint& p) {
             p.clip = ui::Rect{20, 30, 200, 210};
         }},
        {"what lies beneath", [](StillStage&, Paint& p) { p.beneath = Color::greenColor(); }},
        {"an action running",
         [](StillStage& s, Paint&) {
             s.ball->runAction(scene::Action::moveBy({1, 0, 0}, 1));
             testsupport::runLoop().advance(0.25);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StillStage stage;
        Paint paint;
        const auto before = paintView(*stage.view, paint);
        paintView(*stage.view, paint);
        ASSERT_EQ(paintView(*stage.view, paint), before);
        ASSERT_EQ(scene::testing::framesPutBack(*stage.view), 1u) << "the still frame is put back";
        const std::size_t drawn = scene::testing::framesDrawn(*stage.view);
        c.change(stage, paint);
        const auto after = paintView(*stage.view, paint);
        EXPECT_EQ(scene::testing::framesDrawn(*stage.view), drawn + 1) << "the frame is drawn anew";
        EXPECT_NE(after, before) << "the change shows";
        EXPECT_EQ(after, paintAfresh(*stage.view, paint)) << "as a frame drawn afresh shows it";
    }
}

// A constraint block that changes the scene while every frame is drawn (a look that animates itself) leaves each
// frame out of date as soon as it is drawn: none is put back.
TEST(SceneView, AFrameThatChangesTheSceneAsItIsDrawnIsNeverPutBack) {
    StillStage stage;
    int runs = 0;
    stage.label->setConstraints(Node::ConstraintList{scene::TransformConstraint::create([&](Node&, const Matrix4& m) {
        ++runs;
        stage.ball->geometry()->firstMaterial()->setDiffuseContents(Color::rgba(0.1 * (runs % 10), 0, 0, 1));
        return m;
    })});
    for (int paint = 0; paint < 4; ++paint) paintView(*stage.view);
    EXPECT_EQ(scene::testing::framesDrawn(*stage.view), 4u);
    EXPECT_EQ(scene::testing::framesPutBack(*stage.view), 0u);
}

// Frames of a moving scene keep nothing, so they pay for no copy they would never use: a turn between every two
// paints (a drag), an action running. The frame in which the last action ends is kept, and put back by the paint
// after it.
TEST(SceneView, FramesOfAMovingSceneKeepNothingUntilItComesToRest) {
    StillStage stage;
    for (int frame = 0; frame < 5; ++frame) {
        stage.picture->setOrientation(scene::Quaternion::fromAxisAngle({0, 0, 1}, 0.1f) * stage.picture->orientation());
        paintView(*stage.view);
    }
    EXPECT_EQ(scene::testing::keptFrameBytes(*stage.view), 0u);
    stage.ball->runAction(scene::Action::moveBy({1, 0, 0}, 0.5));
    for (int frame = 0; frame < 5; ++frame) {
        testsupport::runLoop().advance(0.09);
        paintView(*stage.view);
    }
    EXPECT_EQ(scene::testing::keptFrameBytes(*stage.view), 0u);
    EXPECT_EQ(scene::testing::framesPutBack(*stage.view), 0u);
    testsupport::runLoop().advance(0.2);
    const auto atRest = paintView(*stage.view);
    EXPECT_GT(scene::testing::keptFrameBytes(*stage.view), 0u);
    const std::size_t drawn = scene::testing::framesDrawn(*stage.view);
    EXPECT_EQ(paintView(*stage.view), atRest);
    EXPECT_EQ(scene::testing::framesDrawn(*stage.view), drawn);
}

// The scene came to rest as its last action ended with more labels grown than a frame rasterises anew, so that
// frame drew some from pictures of their old size: it is not kept, and the paint after it draws the rest anew
// instead of putting the half-done frame back.
TEST(SceneView, AFrameThatPutOffDrawingLabelsAnewIsNotPutBack) {
    Stage stage;
    auto group = stage.add(nullptr, {0, 0, 0});
    for (int i = 0; i < 100; ++i) {
        auto text = scene::Text::create("L" + std::to_string(i), 0);
        text->setFont(ui::Font::systemFont(40));
        text->firstMaterial()->setDiffuseContents(Color::blackColor());
        const Vector3 place{-4.5f + 0.9f * static_cast<float>(i % 10), -4.5f + 0.9f * static_cast<float>(i / 10), 0};
        stage.add(text, place, group)->setScale({0.01f, 0.01f, 0.01f});
    }
    paintView(*stage.view);
    paintView(*stage.view);
    group->runAction(scene::Action::sequence({scene::Action::wait(0.2), scene::Action::run([](Node& node) {
                                                  node.setScale({1.1f, 1.1f, 1.1f});
                                              })}));
    testsupport::runLoop().advance(0.1);
    paintView(*stage.view);
    testsupport::runLoop().advance(0.2);
    paintView(*stage.view);
    const std::size_t firstAnew = scene::testing::labelsRasterised(*stage.view);
    ASSERT_GT(firstAnew, 0u);
    ASSERT_LT(firstAnew, 100u) << "a frame rasterises only so many labels anew";
    const std::size_t drawn = scene::testing::framesDrawn(*stage.view);
    const auto rest = paintView(*stage.view);
    EXPECT_EQ(scene::testing::framesDrawn(*stage.view), drawn + 1) << "drawn, not put back";
    EXPECT_EQ(firstAnew + scene::testing::labelsRasterised(*stage.view), 100u) << "the rest are drawn anew";
    // Every label at its size now, that frame is kept.
    EXPECT_EQ(paintView(*stage.view), rest);
    EXPECT_EQ(scene::testing::framesDrawn(*stage.view), drawn + 1);
}

namespace {

// The device pixels across the last frame's one disc, as the frame sized its picture, and how many that is a unit
// of its radius.
double discPixelsPerRadius(scene::SceneView& view, float radius) {
    for (const auto& item : scene::testing::lastFrame(view)) {
        if (item.kind == scene::detail::DrawnItem::Kind::disc) return 2 * std::hypot(item.ux, item.uy) / radius;
    }
    return 0;
}

// A 200-pixel square picture of four colours with a diagonal: scaled down, every size differs from the next.
std::shared_ptr<ui::Image> markerPicture(const Color& diagonal) {
    return ui::ImageRenderer({200, 200}, 1).image([&](ui::GraphicsContext& c) {
        c.fill({0, 0, 100, 100}, Color::redColor());
        c.fill({100, 0, 100, 100}, Color::greenColor());
        c.fill({0, 100, 100, 100}, Color::blueColor());
        c.fill({100, 100, 100, 100}, Color::yellowColor());
        for (int i = 0; i < 200; i += 4) c.fill({double(i), double(i), 4, 4}, diagonal);
    });
}

}  // namespace

// A marker that grows or shrinks a pixel at a time finds the sizes it reaches next scaled between frames, and draws
// from them the very pixels a view that never drew it draws; a size not guessed is scaled in the frame. A picture
// let go of is let go of with the sizes scaled ahead for it: another that takes its place shows as itself.
TEST(SceneView, MarkerPicturesOfTheSizesAMarkerReachesNextAreScaledAheadAndDrawTheSame) {
    Stage stage;
    auto picture = markerPicture(Color::blackColor());
    auto marker = stage.disc(1, {0, 0, 0}, picture);
    auto cylinder = std::static_pointer_cast<scene::Cylinder>(marker->geometry());
    paintView(*stage.view);
    ASSERT_EQ(scene::testing::picturesScaled(*stage.view), 1u);
    const double perRadius = discPixelsPerRadius(*stage.view, 1);
    ASSERT_GT(perRadius, 20);
    const long first = std::lround(perRadius);
    struct Step {
        int pixels;  // from the first size
        std::size_t scaledInTheFrame;
        bool anotherPicture = false;
    };
    // Scaled ahead: one size either side of a first size, then the next two sizes the way a marker moves.
    const Step steps[] = {{1, 0}, {2, 1}, {4, 0}, {3, 0}, {-1, 0}, {-3, 1}, {-2, 0}, {-4, 0}, {-1, 1, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.pixels
                                        << (step.anotherPicture ? " pixels, another picture" : " pixels"));
        const auto radius = static_cast<float>(static_cast<double>(first + step.pixels) / perRadius);
        if (step.anotherPicture) {
            // Let go of first, so that the new picture may well take the old one's place in memory.
            cylinder->materials()[1]->setDiffuseContents(Color::clearColor());
            picture.reset();
            picture = markerPicture(Color::whiteColor());
            cylinder->materials()[1]->setDiffuseContents(picture);
        }
        // The pass runs between frames.
        testsupport::runLoop().runUntilIdle();
        cylinder->setRadius(radius);
        const auto pixels = paintView(*stage.view);
        EXPECT_EQ(std::lround(discPixelsPerRadius(*stage.view, radius) * radius), first + step.pixels);
        EXPECT_EQ(scene::testing::picturesScaled(*stage.view), step.scaledInTheFrame);

        Stage fresh;
        fresh.disc(radius, {0, 0, 0}, picture);
        EXPECT_EQ(paintView(*fresh.view), pixels);
    }
}
