// The sphere renderer with 2,000 accounts, each with a marker whose faces show
// an image and a label under it, in the app's set-up (radius 5, camera at
// 17.5) at 375 × 667 points, two pixels per point. Goals: one frame within
// 8 ms on one core; a whole display of the model (every marker and label
// built and styled) within 150 ms.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "KestrovaViz/Computation/SphereDataProcessor.h"
#include "KestrovaViz/Scenes/Renderer/SphereRendererViewController.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/UI/GuiApplication.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

namespace {

class BenchCategory final : public viz::DataCategory {
public:
    explicit BenchCategory(std::string raw) : raw_(std::move(raw)) {}
    std::string rawValue() const override { return raw_; }

private:
    std::string raw_;
};

class BenchState final : public viz::StateDataCategory {
public:
    std::string rawValue() const override { return "safe"; }
    bool hasBreach() const override { return false; }
    bool isNew() const override { return false; }
};

// Image faces by group and one label with the account's name, as the app's style gives them.
class BenchStyle final : public viz::DefaultSphereRenderingStyleModel {
public:
    using DefaultSphereRenderingStyleModel::DefaultSphereRenderingStyleModel;
    std::vector<std::shared_ptr<ui::Image>> images;

    void setMarkerRadius(std::int64_t) override { markerRadius = 0.12f; }
    bool shouldDisplayLabel(const viz::AccountModelRef&) override { return true; }
    std::optional<std::vector<std::shared_ptr<viz::SceneLabel>>> sceneLabels(
        const viz::AccountModelRef& account) override {
        auto label = viz::SceneLabel::create();
        label->text = account->name();
        label->font = ui::Font::systemFont(20);
        label->fontColor = ui::Color::whiteColor();
        return std::vector<std::shared_ptr<viz::SceneLabel>>{label};
    }
    void renderLabel(const std::shared_ptr<viz::TouchableSceneLabelNode>&, const viz::AccountModelRef&) override {}
    scene::Material::Contents image(const viz::MarkerNodeRef&, const viz::AccountModelRef& account,
                                    viz::MarkerNodeSide side, const viz::MarkerContentLevelRef&) override {
        const auto index = static_cast<std::size_t>(account->path().section + (side == viz::MarkerNodeSide::top ? 0 : 3));
        return images[index % images.size()];
    }
};

struct Stage {
    std::shared_ptr<viz::SphereRendererViewController> renderer;
    std::shared_ptr<BenchStyle> style;
    std::shared_ptr<viz::RenderingDataModel> model;
};

std::shared_ptr<viz::RenderingDataModel> layout(int count) {
    std::vector<viz::DataCategoryRef> categories;
    for (int g = 0; g < 8; ++g) categories.push_back(std::make_shared<const BenchCategory>("category" + std::to_string(g)));
    const auto state = std::make_shared<const BenchState>();
    std::vector<viz::VizUserAccount> accounts;
    for (int i = 0; i < count; ++i)
        accounts.emplace_back("account-" + std::to_string(i), "Account " + std::to_string(i), state,
                              std::vector<std::string>{"site" + std::to_string(i) + ".com"},
                              categories[static_cast<std::size_t>(i % 8)], std::vector<viz::PersonalData>{},
                              std::nullopt, nullptr);
    auto processor = viz::SphereDataProcessor::create();
    processor->accountConnectionType = viz::AccountConnectionType::none;
    processor->showFacets = false;
    processor->showNoFacets = false;
    processor->radius = 5.0f;
    return processor->generateDisplayData(accounts);
}

Stage makeStage(int count) {
    static int argc = 1;
    static char name[] = "KestrovaBenchmarks";
    static char* argv[] = {name, nullptr};
    platform::startGuiApplication(argc, argv, true);
    Stage stage;
    stage.renderer = viz::SphereRendererViewController::create(5.0f, {0, 0}, 17.5f);
    stage.renderer->view()->setFrame({0, 0, 375, 667});
    stage.renderer->view()->layoutIfNeeded();
    stage.style = viz::AbstractSphereRenderingStyleModel::create<BenchStyle>(5.0f);
    for (int i = 0; i < 8; ++i) {
        stage.style->images.push_back(ui::ImageRenderer({64, 64}, 2).image([i](ui::GraphicsContext& c) {
            c.fillEllipse({0, 0, 64, 64}, ui::Color::rgba(0.2 + 0.1 * i, 0.5, 0.9 - 0.1 * i));
            c.drawText(std::string(1, static_cast<char>('A' + i)), {0, 14, 64, 40}, ui::Font::boldSystemFont(30),
                       ui::Color::whiteColor(), ui::TextAlignment::center);
        }));
    }
    stage.model = layout(count);
    return stage;
}

// One frame: constraints of every marker and label, sorting and painting,
// into a 750 × 1334 pixel canvas.
void BM_RendererFrame2000Accounts(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    Stage stage = makeStage(2000);
    stage.renderer->displayData(stage.model, stage.style);
    auto sceneView = stage.renderer->globeVC->sceneView();
    auto geometry = stage.renderer->globeVC->geometryNode();
    ui::ImageRenderer canvas({375, 667}, 2);
    // The first frame fills the image and text caches, as the app's first frame does.
    canvas.image([&](ui::GraphicsContext& c) { sceneView->render(c); });
    float angle = 0;
    for (auto _ : state) {
        // The globe turns a little between frames, so nothing is reused by accident.
        angle += 0.001f;
        geometry->setOrientation(scene::Quaternion::fromAxisAngle({0, 1, 0}, angle));
        auto image = canvas.image([&](ui::GraphicsContext& c) { sceneView->render(c); });
        benchmark::DoNotOptimize(image);
    }
}
// The raster engine hands large fills to a thread pool: the CPU time of every
// thread counts, not only the calling one's.
BENCHMARK(BM_RendererFrame2000Accounts)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A whole display: the previous model's markers cleared, then every marker
// and label of 2,000 accounts built and styled.
void BM_RendererDisplay2000Accounts(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    Stage stage = makeStage(2000);
    auto other = layout(2000);
    bool flip = false;
    for (auto _ : state) {
        // Two models in turn, since a model's view models keep the labels built for them.
        state.PauseTiming();
        auto& model = flip ? other : stage.model;
        for (const auto& path : model->paths()) model->accountViewModelAt(path)->labelNodes.reset();
        for (const auto& group : model->displayGroups) group->groupNodes.clear();
        state.ResumeTiming();
        stage.renderer->displayData(model, stage.style);
        flip = !flip;
    }
}
BENCHMARK(BM_RendererDisplay2000Accounts)->Unit(benchmark::kMillisecond);

}  // namespace
