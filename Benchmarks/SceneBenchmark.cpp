// The scene graph's software renderer and hit testing on a globe as the
// sphere library builds it: 2,000 image markers (a content disc and an
// invisible touch disc each, kept facing the viewer by a constraint) with a
// label under each, inside an invisible panning sphere. Goals: one frame at
// 750 × 1334 pixels within half a 60 Hz frame (8 ms), one hit test within 0.2 ms.

#include <benchmark/benchmark.h>

#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Tests/Support/DemoGlobe.h"

namespace {

using scene::Vector3;
using testsupport::DemoGlobe;

DemoGlobe makeGlobe(int count) {
    static int argc = 1;
    static char name[] = "KestrovaBenchmarks";
    static char* argv[] = {name, nullptr};
    platform::startGuiApplication(argc, argv, true);
    return testsupport::makeDemoGlobe(count);
}

// One frame: constraints of every node, sorting and painting, into a
// 750 × 1334 pixel canvas (375 × 667 points at two pixels per point).
void BM_SceneFrame2000MarkersWithLabels(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    DemoGlobe globe = makeGlobe(2000);
    ui::ImageRenderer renderer({375, 667}, 2);
    // The first frame fills the image caches, as the app's first frame does.
    renderer.image([&](ui::GraphicsContext& c) { globe.view->render(c); });
    float angle = 0;
    for (auto _ : state) {
        // The globe turns a little between frames, so nothing is reused by accident.
        angle += 0.001f;
        globe.geometryNode->setOrientation(scene::Quaternion::fromAxisAngle({0, 1, 0}, angle));
        auto image = renderer.image([&](ui::GraphicsContext& c) { globe.view->render(c); });
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_SceneFrame2000MarkersWithLabels)->Unit(benchmark::kMillisecond);

// One tap's hit test as the globe makes it: bounding boxes only, under the
// geometry node, every hit along the ray.
void BM_SceneHitTest2000Markers(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    DemoGlobe globe = makeGlobe(2000);
    scene::HitTestOptions options;
    options.boundingBoxOnly = true;
    options.rootNode = globe.geometryNode;
    options.searchMode = scene::HitTestOptions::SearchMode::all;
    const Vector3 target = globe.view->projectPoint(globe.geometryNode->childNodes()[1000]->worldPosition());
    std::size_t hits = 0;
    for (auto _ : state) {
        hits += globe.view->hitTestNodes({target.x, target.y}, options).size();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SceneHitTest2000Markers)->Unit(benchmark::kMicrosecond);

}  // namespace
