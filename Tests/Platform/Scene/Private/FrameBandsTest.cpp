// A frame is drawn by several workers at once (items listed in runs, pixels
// blended a band of rows at a time) and with the wide or the narrow blenders:
// however it is drawn, every pixel must come out as one worker with the narrow
// blenders draws it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Testing/FrameBench.h"
#include "Platform/Scene/Text.h"
#include "Tests/Support/DemoGlobe.h"

namespace {

using scene::Matrix4;
using scene::Node;
using ui::Color;

// Puts the workers and blenders back as the app draws, whatever the test did.
struct DrawingSettings {
    ~DrawingSettings() {
        scene::testing::setFrameWorkers(0);
        scene::testing::useNarrowBlenders(false);
    }
};

std::vector<std::uint32_t> drawn(scene::SceneView& view, int workers, bool narrow) {
    scene::testing::setFrameWorkers(workers);
    scene::testing::useNarrowBlenders(narrow);
    scene::testing::FrameBench bench(375, 667, 2);
    bench.drawView(view);
    return bench.pixels();
}

// Pixels with anything drawn in them, from `from` on.
std::size_t inked(const std::vector<std::uint32_t>& pixels, std::size_t from = 0) {
    const auto inkedPixel = [](std::uint32_t p) { return p != 0; };
    const auto begin = pixels.begin() + static_cast<std::ptrdiff_t>(from);
    return static_cast<std::size_t>(std::count_if(begin, pixels.end(), inkedPixel));
}

std::size_t differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

// The demo globe's upright markers and labels, with slanted discs that face
// out of the globe, a shaded sphere and triangles that only the painter draws
// between them.
testsupport::DemoGlobe mixedGlobe() {
    auto demo = testsupport::makeDemoGlobe(600);
    demo.view->setAntialiasingMode(scene::SceneView::AntialiasingMode::multisampling4X);
    demo.view->setAutoenablesDefaultLighting(true);
    const auto& markers = demo.geometryNode->childNodes();
    const auto disc = markers[1]->childNodes()[0]->geometry();
    for (int i = 0; i < 300; ++i) {
        const float y = 1 - 2 * (i + 0.5f) / 300;
        const float ring = std::sqrt(1 - y * y);
        const float turn = 2.1f * static_cast<float>(i);
        auto slanted = Node::create(disc);
        slanted->setPosition(scene::Vector3{std::cos(turn) * ring, y, std::sin(turn) * ring} * 5.3f);
        slanted->setOrientation(scene::Quaternion::fromAxisAngle({std::sin(turn), 1, y}, 0.3f * static_cast<float>(i)));
        slanted->setRenderingOrder(100);
        demo.geometryNode->addChildNode(slanted);
    }
    auto ball = Node::create(scene::Sphere::create(1.2f));
    ball->geometry()->firstMaterial()->setDiffuseContents(Color::orangeColor());
    ball->setPosition({3, 4, 5});
    ball->setRenderingOrder(150);
    demo.geometryNode->addChildNode(ball);
    for (int i = 0; i < 6; ++i) {
        const float x = -4.5f + 1.6f * static_cast<float>(i);
        auto triangle = Node::create(scene::Geometry::create(
            {scene::GeometrySource::createVertices({{x, -6, 6}, {x + 1.2f, -6, 6}, {x + 0.6f, -4.8f, 6}})},
            {scene::GeometryElement::create(std::vector<std::uint16_t>{0, 1, 2},
                                            scene::GeometryElement::PrimitiveType::triangles)}));
        triangle->geometry()->firstMaterial()->setDiffuseContents(Color::rgba(0.2, 0.8, 0.4, 0.7));
        triangle->geometry()->firstMaterial()->setDoubleSided(true);
        triangle->setRenderingOrder(100 + 20 * i);
        demo.world->rootNode()->addChildNode(triangle);
    }
    return demo;
}

// A scene seen from ten units away in a view, with one white text of 20
// points to show as labels.
struct LabelScene {
    decltype(scene::Scene::create()) world;
    decltype(Node::create()) camera;
    decltype(scene::Text::create("", 0)) text;
    decltype(scene::SceneView::create({})) view;

    // A showing of the text, scaled by `scale`.
    decltype(Node::create()) label(scene::Vector3 position, float scale) const {
        auto node = Node::create(text);
        node->setPosition(position);
        node->setScale({scale, scale, scale});
        world->rootNode()->addChildNode(node);
        return node;
    }
};

LabelScene labelScene(const char* words) {
    LabelScene made{scene::Scene::create(), Node::create(), scene::Text::create(words, 0),
                    scene::SceneView::create({0, 0, 375, 667})};
    made.camera->setCamera(scene::Camera::create());
    made.camera->setPosition({0, 0, 10});
    made.world->rootNode()->addChildNode(made.camera);
    made.text->setFont(ui::Font::systemFont(20));
    made.text->firstMaterial()->setDiffuseContents(Color::whiteColor());
    made.view->setScene(made.world);
    made.view->setPointOfView(made.camera);
    return made;
}

}  // namespace

TEST(FrameBands, EveryWayOfDrawingAFrameGivesTheSamePixels) {
    DrawingSettings restore;
    auto demo = mixedGlobe();
    struct Case {
        float angle;
        scene::Vector3 axis;
    };
    for (const Case& turn : {Case{0.0f, {0, 1, 0}}, Case{0.7f, {1, 0.3f, 0}}, Case{2.4f, {0.2f, 1, 0.5f}}}) {
        demo.geometryNode->setOrientation(scene::Quaternion::fromAxisAngle(turn.axis, turn.angle));
        // The first frames at a pose draw the labels' pictures anew, a few dozen
        // a frame; once all are drawn at their size, frames reuse them.
        auto reference = drawn(*demo.view, 1, true);
        for (int frame = 0; frame < 40; ++frame) {
            auto next = drawn(*demo.view, 1, true);
            const bool settled = next == reference;
            reference = std::move(next);
            if (settled) break;
        }
        EXPECT_EQ(differing(drawn(*demo.view, 4, true), reference), 0u) << "bands, narrow, at " << turn.angle;
        EXPECT_EQ(differing(drawn(*demo.view, 3, false), reference), 0u) << "bands, wide, at " << turn.angle;
        if (scene::testing::wideBlendersAvailable()) {
            EXPECT_EQ(differing(drawn(*demo.view, 1, false), reference), 0u) << "wide, at " << turn.angle;
        }
        // A frame where nothing was drawn would pass the comparisons above.
        EXPECT_GT(inked(reference), reference.size() / 10);
    }
}

// The renderer keeps one picture per text and draws labels only once a batch
// of them is ready: a text shown at two sizes in one frame must still show
// each label at its own size.
TEST(FrameBands, OneTextAtTwoSizesInAFrameShowsEachAtItsOwnSize) {
    DrawingSettings restore;
    const auto shown = labelScene("Shared");
    auto small = shown.label({-2, 2, 0}, 0.05f);
    auto large = shown.label({-2, -2, 0}, 0.1f);
    auto& view = shown.view;

    const auto both = drawn(*view, 2, false);
    large->setHidden(true);
    const auto smallAlone = drawn(*view, 2, false);
    large->setHidden(false);
    small->setHidden(true);
    const auto largeAlone = drawn(*view, 2, false);
    // The small label lies in the upper half of the view, the large one in the lower.
    const std::size_t half = both.size() / 2;
    const std::vector<std::uint32_t> upper(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(half));
    const std::vector<std::uint32_t> lower(both.begin() + static_cast<std::ptrdiff_t>(half), both.end());
    EXPECT_EQ(differing(upper, {smallAlone.begin(), smallAlone.begin() + static_cast<std::ptrdiff_t>(half)}), 0u);
    EXPECT_EQ(differing(lower, {largeAlone.begin() + static_cast<std::ptrdiff_t>(half), largeAlone.end()}), 0u);
    EXPECT_GT(inked(both), 500u);
}

// Markers that face the viewer and labels are blended straight into the
// frame's pixels with the painter's own arithmetic: where the painter draws
// them instead (a frame the renderer cannot blend into), every pixel is the same.
TEST(FrameBands, UprightDiscsAndLabelsBlendExactlyAsThePainterDrawsThem) {
    DrawingSettings restore;
    auto demo = testsupport::makeDemoGlobe(300);
    demo.geometryNode->setOrientation(scene::Quaternion::fromAxisAngle({1, 0.3f, 0}, 0.4f));
    scene::testing::FrameBench bench(375, 667, 2);
    std::vector<std::uint32_t> direct;
    for (int frame = 0; frame < 40; ++frame) {
        bench.drawView(*demo.view);
        auto next = bench.pixels();
        const bool settled = next == direct;
        direct = std::move(next);
        if (settled) break;
    }
    bench.drawViewThroughPainter(*demo.view);
    EXPECT_EQ(differing(bench.pixels(), direct), 0u);
    EXPECT_GT(inked(direct), direct.size() / 20);
}

// Labels whose pictures are drawn anew (every label on a first frame, a few
// dozen a frame as a turning globe changes their sizes) are drawn on the frame
// workers: frame after frame they must come out as the main thread alone draws them.
TEST(FrameBands, LabelsDrawnAnewOnTheWorkersMatchThoseDrawnOnTheMainThread) {
    DrawingSettings restore;
    auto alone = mixedGlobe();
    auto shared = mixedGlobe();
    for (int frame = 0; frame < 6; ++frame) {
        // A turn large enough to change many labels' sizes by more than a blit allows.
        const auto turn = scene::Quaternion::fromAxisAngle({0.3f, 1, 0}, 0.15f * static_cast<float>(frame));
        alone.geometryNode->setOrientation(turn);
        shared.geometryNode->setOrientation(turn);
        const auto reference = drawn(*alone.view, 1, true);
        EXPECT_EQ(differing(drawn(*shared.view, 4, true), reference), 0u) << "frame " << frame;
    }
}

// A label that grows frame after frame (its marker nearing the viewer on a
// turning globe) is drawn anew only once it is off its picture's size by more
// than a blit allows, and then at the next of a few sizes a step apart: a
// steady growth of 60% draws it anew about once a step, not once for every
// few percent it grows, and every frame still shows it.
TEST(FrameBands, ASteadilyGrowingLabelIsDrawnAnewOnceAStep) {
    DrawingSettings restore;
    const auto shown = labelScene("Growing");
    auto label = shown.label({-2, 0, 0}, 1);
    auto& view = shown.view;

    std::size_t drawnAnew = 0;
    for (int frame = 0; frame <= 100; ++frame) {
        const float scale = 0.05f * std::pow(1.6f, static_cast<float>(frame) / 100);
        label->setScale({scale, scale, scale});
        const auto pixels = drawn(*view, 2, false);
        drawnAnew += scene::testing::FrameBench::labelsRasterised(*view);
        ASSERT_GT(inked(pixels), 200u) << "frame " << frame;
    }
    // The first picture, then one for each 5% of growth: about ten. Drawn
    // anew at each size it reached once 3% off, it would take some sixteen.
    EXPECT_GE(drawnAnew, 8u);
    EXPECT_LE(drawnAnew, 12u);
}

// A label whose size swings to and fro (a globe dragged back and forth) goes
// back to the pictures it had at the sizes it returns to, pixel for pixel,
// instead of being drawn anew each time; only a few sizes are kept.
TEST(FrameBands, ALabelSwingingBetweenSizesIsDrawnAnewOnlyAtSizesNotKept) {
    DrawingSettings restore;
    const auto shown = labelScene("Swinging");
    auto label = shown.label({-2, 0, 0}, 1);
    auto& view = shown.view;
    const auto show = [&](float scale) {
        label->setScale({scale, scale, scale});
        auto pixels = drawn(*view, 2, false);
        return std::pair{scene::testing::FrameBench::labelsRasterised(*view), std::move(pixels)};
    };
    // Sizes 10% apart: each is drawn at a size of its own.
    const float sizes[] = {0.05f, 0.055f, 0.0605f, 0.06655f};
    std::vector<std::vector<std::uint32_t>> first;
    for (const float size : {sizes[0], sizes[1], sizes[2]}) {
        auto [anew, pixels] = show(size);
        EXPECT_EQ(anew, 1u) << size;
        first.push_back(std::move(pixels));
    }
    struct Case {
        int size;
        std::size_t anew;
    };
    // Back through the three kept, then a fourth size, which lets the first go.
    for (const Case& step : {Case{1, 0}, Case{0, 0}, Case{2, 0}, Case{1, 0}, Case{3, 1}, Case{2, 0}, Case{0, 1}}) {
        auto [anew, pixels] = show(sizes[step.size]);
        EXPECT_EQ(anew, step.anew) << "size " << step.size;
        if (step.size < 3) {
            EXPECT_EQ(differing(pixels, first[static_cast<std::size_t>(step.size)]), 0u) << step.size;
        }
    }
}

// A text shown at four sizes in one frame: each showing keeps its own size
// while the renderer lets go of the pictures it keeps no more.
TEST(FrameBands, ATextShownAtMoreSizesThanAreKeptShowsEachAtItsOwnSize) {
    DrawingSettings restore;
    const auto shown = labelScene("Many");
    const float scales[] = {0.04f, 0.05f, 0.06f, 0.075f};
    std::vector<decltype(shown.label({}, 1))> labels;
    for (int i = 0; i < 4; ++i) labels.push_back(shown.label({-2, 4.0f - 2.5f * static_cast<float>(i), 0}, scales[i]));
    auto& view = shown.view;
    const auto together = drawn(*view, 2, false);
    std::vector<std::uint32_t> apart(together.size(), 0);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) labels[static_cast<std::size_t>(j)]->setHidden(i != j);
        const auto alone = drawn(*view, 2, false);
        for (std::size_t p = 0; p < alone.size(); ++p) apart[p] |= alone[p];
    }
    EXPECT_EQ(differing(together, apart), 0u);
    EXPECT_GT(inked(together), 1000u);
}

// The spheres that hid markers in one frame leave out what they hide in the
// next before it is projected: a renderer's first frame, which knows no such
// spheres yet, must show exactly what a later frame at the same pose shows.
TEST(FrameBands, AFrameThatKnowsTheLastFramesSpheresDrawsAsAFirstFrame) {
    DrawingSettings restore;
    auto demo = mixedGlobe();
    for (const float angle : {0.0f, 1.3f, 2.9f}) {
        demo.geometryNode->setOrientation(scene::Quaternion::fromAxisAngle({0.4f, 1, 0.1f}, angle));
        std::vector<std::uint32_t> later;
        for (int frame = 0; frame < 40; ++frame) {
            auto next = drawn(*demo.view, 2, false);
            const bool settled = next == later;
            later = std::move(next);
            if (settled) break;
        }
        auto fresh = scene::SceneView::create({0, 0, 375, 667});
        fresh->setScene(demo.world);
        fresh->setPointOfView(demo.camera);
        fresh->setAntialiasingMode(demo.view->antialiasingMode());
        fresh->setAutoenablesDefaultLighting(demo.view->autoenablesDefaultLighting());
        EXPECT_EQ(differing(drawn(*fresh, 2, false), later), 0u) << "at " << angle;
        EXPECT_GT(inked(later), later.size() / 10);
    }
}

// The pictures made for a frame's discs are kept in a cache that is emptied
// once it holds thousands: a frame that fills it draws what it has made ready
// first, labels whose pictures the workers are still drawing among them.
TEST(FrameBands, ALabelDrawnAnewSurvivesAFrameThatFillsThePictureCache) {
    DrawingSettings restore;
    const auto shown = labelScene("Kept");
    shown.label({-2, 2, 0}, 0.08f);
    // Thousands of tiny discs in the lower half of the view, each with a
    // picture of its own, drawn after the label.
    auto crowd = Node::create();
    shown.world->rootNode()->addChildNode(crowd);
    const auto faceUp = Matrix4::rotate(Matrix4::identity(), std::numbers::pi_v<float> / 2, 1, 0, 0);
    for (int i = 0; i < 8400; ++i) {
        auto picture = ui::ImageRenderer({4, 4}, 1).image([i](ui::GraphicsContext& c) {
            c.fillEllipse({0, 0, 4, 4}, Color::rgba((i % 97) / 97.0, (i % 89) / 89.0, 0.5));
        });
        auto cap = scene::Material::create();
        cap->setDiffuseContents(picture);
        auto disc = scene::Cylinder::create(0.05f, 0.001f);
        disc->setMaterials({scene::Material::create(), cap, cap});
        auto node = Node::create(disc);
        node->setTransform(faceUp);
        node->setPosition({-4 + 0.08f * static_cast<float>(i % 100), -1 - 0.06f * static_cast<float>(i / 100), 0});
        node->setRenderingOrder(10);
        crowd->addChildNode(node);
    }
    auto& view = shown.view;

    // The first frame draws the label's picture anew.
    const auto crowded = drawn(*view, 4, false);
    EXPECT_EQ(scene::testing::FrameBench::labelsRasterised(*view), 1u);
    crowd->setHidden(true);
    const auto alone = drawn(*view, 4, false);
    const std::size_t half = alone.size() / 2;
    const std::vector<std::uint32_t> upper(alone.begin(), alone.begin() + static_cast<std::ptrdiff_t>(half));
    EXPECT_GT(inked(upper), 200u);
    EXPECT_EQ(differing({crowded.begin(), crowded.begin() + static_cast<std::ptrdiff_t>(half)}, upper), 0u);
    EXPECT_GT(inked(crowded, half), 8000u);
}

// A label that a frame does not draw (folded away or hidden, as a globe's
// labels behind it are) lets go of its picture, so that the pictures kept grow
// with the labels in sight, not with all ever seen; shown again, it is drawn
// anew, to the very same pixels.
TEST(FrameBands, ALabelNotDrawnLetsGoOfItsPictureAndComesBackTheSame) {
    DrawingSettings restore;
    const auto shown = labelScene("Away");
    auto label = shown.label({-2, 0, 0}, 0.05f);
    auto& view = shown.view;
    const auto first = drawn(*view, 1, false);
    ASSERT_EQ(scene::testing::FrameBench::labelsRasterised(*view), 1u);
    ASSERT_GT(inked(first), 200u);
    const std::function<void(bool)> ways[] = {
        [&](bool away) {
            label->setScale(away ? scene::Vector3{0, 0.05f, 0.05f} : scene::Vector3{0.05f, 0.05f, 0.05f});
        },
        [&](bool away) { label->setHidden(away); },
    };
    for (const auto& away : ways) {
        away(true);
        EXPECT_EQ(inked(drawn(*view, 1, false)), 0u);
        away(false);
        const auto again = drawn(*view, 1, false);
        EXPECT_EQ(scene::testing::FrameBench::labelsRasterised(*view), 1u);
        EXPECT_EQ(differing(again, first), 0u);
    }
}
