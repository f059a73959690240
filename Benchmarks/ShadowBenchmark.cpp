// The first paint of a shadow that no frame has cast before, as a screen's first frame paints a bar or a card of a
// size it has not shown yet: the shadow's shape grown ring by ring and its coverage worked out, or, for a view that
// casts from what it draws, the blur of its content's alpha.

#include <benchmark/benchmark.h>

#include <memory>

#include "Benchmarks/StartQt.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Views/View.h"

namespace {

// A white page with a bar across its top that casts a soft shadow down, as a navigation bar does.
struct BarPage {
    std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 240});
    std::shared_ptr<ui::View> bar = ui::View::create({0, 0, 375, 96});
    explicit BarPage(bool opaque) {
        root->setBackgroundColor(ui::Color::whiteColor());
        root->addSubview(bar);
        if (opaque) bar->setBackgroundColor(ui::Color::rgba(0, 0.2, 0.627451, 1));
        auto& layer = bar->layer();
        layer.shadowColor = ui::Color::rgba(0, 0.2, 0.627451, 1);
        layer.shadowOpacity = 0.4;
        layer.shadowOffset = {0, 2};
        layer.shadowRadius = 12;
    }
};

}  // namespace

// An opaque bar of a new height each frame (more heights than the rings and coverage kept), so each frame grows its
// rings anew.
static void BM_ShadowOfANewBarSize(benchmark::State& state) {
    bench::startQt();
    BarPage page(true);
    int frame = 0;
    for (auto _ : state) {
        page.bar->setFrame({0, 0, 375, 40 + (frame++ % 400) * 0.25});
        auto image =
            ui::ImageRenderer(page.root->bounds().size, 2).image([&](ui::GraphicsContext& c) { page.root->render(c); });
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel("a 375-point bar's shadow, radius 12, at two pixels a point, its shape new each frame");
}
BENCHMARK(BM_ShadowOfANewBarSize)->Unit(benchmark::kMillisecond);

// A clear bar whose content (a strip across it) moves each frame, so each frame blurs the alpha of new content.
static void BM_ShadowOfNewContent(benchmark::State& state) {
    bench::startQt();
    BarPage page(false);
    page.bar->setFrame({0, 0, 375, 44});
    auto strip = ui::View::create({0, 0, 375, 44});
    strip->setBackgroundColor(ui::Color::whiteColor());
    page.bar->addSubview(strip);
    int frame = 0;
    for (auto _ : state) {
        strip->setFrame({0, 0, 300.0 + frame++ % 75, 44});
        auto image =
            ui::ImageRenderer(page.root->bounds().size, 1).image([&](ui::GraphicsContext& c) { page.root->render(c); });
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel("a clear 375x44 bar casting from its content's alpha, radius 12, one pixel a point");
}
BENCHMARK(BM_ShadowOfNewContent)->Unit(benchmark::kMillisecond);
