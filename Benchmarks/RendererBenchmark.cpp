// The sphere renderer with 2,000 accounts, each with a marker whose faces show
// an image and a label under it, in the app's set-up (radius 5, camera at
// 17.5) at 375 × 667 points, two pixels per point. Frames are measured against
// peers in the same process (see Contest.h); a whole display of the model
// (every marker and label built and styled) should take at most 150 ms.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Benchmarks/Contest.h"
#include "KestrovaViz/Computation/SphereDataProcessor.h"
#include "KestrovaViz/Scenes/Renderer/SphereRendererViewController.h"
#include "KestrovaViz/VizDelegate.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/Scene/Testing/FrameBench.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"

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
        const auto index =
            static_cast<std::size_t>(account->path().section + (side == viz::MarkerNodeSide::top ? 0 : 3));
        return images[index % images.size()];
    }
};

struct RendererStage {
    std::shared_ptr<viz::SphereRendererViewController> renderer;
    std::shared_ptr<BenchStyle> style;
    std::shared_ptr<viz::RenderingDataModel> model;
};

std::shared_ptr<viz::RenderingDataModel> layout(int count) {
    std::vector<viz::DataCategoryRef> categories;
    for (int g = 0; g < 8; ++g)
        categories.push_back(std::make_shared<const BenchCategory>("category" + std::to_string(g)));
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

RendererStage makeStage(int count) {
    static int argc = 1;
    static char name[] = "KestrovaBenchmarks";
    static char* argv[] = {name, nullptr};
    platform::startGuiApplication(argc, argv, true);
    RendererStage stage;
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

// Shows the stage's model whole: a model of thousands of accounts is built a
// slice a frame, and the scene prepared a frame after the last slice, so the
// run loop is stepped until all of it is there, as the app's frames would.
void displayWhole(RendererStage& stage, platform::testing::VirtualRunLoop& loop) {
    stage.renderer->displayData(stage.model, stage.style);
    loop.advance(2);
}

// Holds every thread of the process to one core (the first this process may run on) while it lives, and gives
// each back the cores the process had. Threads started meanwhile (the renderer's workers, Qt's pool) inherit it.
class FrameOnOneCore {
public:
    FrameOnOneCore() {
        CPU_ZERO(&allowed_);
        sched_getaffinity(0, sizeof allowed_, &allowed_);
        int core = 0;
        while (core < CPU_SETSIZE && !CPU_ISSET(core, &allowed_)) ++core;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        forEachThread([&](pid_t thread) { sched_setaffinity(thread, sizeof one, &one); });
    }
    ~FrameOnOneCore() {
        forEachThread([&](pid_t thread) { sched_setaffinity(thread, sizeof allowed_, &allowed_); });
    }
    FrameOnOneCore(const FrameOnOneCore&) = delete;
    FrameOnOneCore& operator=(const FrameOnOneCore&) = delete;

private:
    template <typename Each>
    static void forEachThread(Each each) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
            each(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    cpu_set_t allowed_;
};

// One frame of 2,000 accounts into a 750 × 1334 pixel canvas (constraints of
// every marker and label, sorting, painting) against the same discs and labels
// drawn with a plain painter (as Qt gives it, which hands parts of its drawing
// to its own thread pool, and on one thread), and against the floor (the frame
// cleared once and each item's box copied once), timed cold (once a round,
// after the others) and warm (right after a floor of its own, as a frame drawn
// sixty times a second finds it). The renderer's workers are limited to the
// second argument; with the third the whole process is held to one core.
// Goals: at most 0.2 × the painter, 0.1 × the one-threaded painter, 4 × either
// floor, on two workers as on eight; on one core at most 0.15 × the
// one-threaded painter.
void Goal_SphereFrame(benchmark::State& state) {
    std::optional<FrameOnOneCore> oneCore;
    if (state.range(2) != 0) oneCore.emplace();
    platform::testing::VirtualRunLoop loop;
    scene::testing::setFrameWorkers(static_cast<int>(state.range(1)));
    RendererStage stage = makeStage(static_cast<int>(state.range(0)));
    displayWhole(stage, loop);
    auto sceneView = stage.renderer->globeVC->sceneView();
    auto geometry = stage.renderer->globeVC->geometryNode();
    scene::testing::FrameBench bench(375, 667, 2);
    // The first frame fills the image and text caches, as the app's first frame does.
    bench.drawView(*sceneView);
    bench.capture(*sceneView);
    float angle = 0;
    bench::reportContest(state, {{"ours",
                                  [&] {
                                      // The globe turns a little between frames, so nothing is reused by accident.
                                      angle += 0.001f;
                                      geometry->setOrientation(scene::Quaternion::fromAxisAngle({0, 1, 0}, angle));
                                      bench.drawView(*sceneView);
                                  }},
                                 {"painter", [&] { bench.drawPeer(); }},
                                 {"painter_one_thread", [&] { bench.drawPeerOnOneThread(); }},
                                 {"floor_cold", [&] { bench.drawFloor(); }},
                                 {"floor_warm", [&] { bench.drawFloor(); }, true}});
    state.counters["discs"] = static_cast<double>(bench.discs());
    state.counters["labels"] = static_cast<double>(bench.labels());
    // Markers the walk passed over as hidden behind the globe.
    state.counters["passed_over"] = static_cast<double>(scene::testing::FrameBench::subtreesPassedOver(*sceneView));
    scene::testing::setFrameWorkers(0);
}
BENCHMARK(Goal_SphereFrame)
    ->ArgNames({"accounts", "workers", "one_core"})
    ->Args({2000, 1, 0})
    ->Args({2000, 2, 0})
    ->Args({2000, 8, 0})
    ->Args({2000, 1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Frames of 8,000 accounts against frames of 2,000, in turn. Goal: cost linear
// in the accounts, at most 4.4 × (four times the accounts, and a tenth of slack).
void Goal_SphereFrameLinear(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    scene::testing::setFrameWorkers(static_cast<int>(state.range(0)));
    RendererStage large = makeStage(8000);
    RendererStage small = makeStage(2000);
    displayWhole(large, loop);
    displayWhole(small, loop);
    scene::testing::FrameBench bench(375, 667, 2);
    float angle = 0;
    auto frame = [&](RendererStage& stage) {
        angle += 0.001f;
        stage.renderer->globeVC->geometryNode()->setOrientation(scene::Quaternion::fromAxisAngle({0, 1, 0}, angle));
        bench.drawView(*stage.renderer->globeVC->sceneView());
    };
    bench::reportContest(state, {{"accounts8000", [&] { frame(large); }}, {"accounts2000", [&] { frame(small); }}});
    scene::testing::setFrameWorkers(0);
}
BENCHMARK(Goal_SphereFrameLinear)
    ->ArgNames({"workers"})
    ->Arg(2)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A scripted drag across the globe of 2,000 accounts: 600 frames of a finger
// moving in a slow circle, each frame one turn of the run loop at 60 Hz, the
// pan's move and the drawing. Goal: the longest frame within the 16.7 ms
// budget ("x_budget" at most 1).
void Goal_SphereDrag600Frames(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    scene::testing::setFrameWorkers(static_cast<int>(state.range(0)));
    RendererStage stage = makeStage(2000);
    displayWhole(stage, loop);
    auto globe = stage.renderer->globeVC;
    scene::testing::FrameBench bench(375, 667, 2);
    bench.drawView(*globe->sceneView());
    using clock = std::chrono::steady_clock;
    double longest = 0, total = 0;
    std::vector<double> frames;
    // Labels drawn anew as they grow and shrink with the turn: the frame's
    // largest share of work that the load of the host does not decide.
    std::size_t rasterised = 0, mostRasterised = 0;
    for (auto _ : state) {
        longest = total = 0;
        rasterised = mostRasterised = 0;
        frames.clear();
        globe->panGesture({187, 333}, ui::GestureRecognizer::State::began);
        for (int frame = 0; frame < 600; ++frame) {
            const auto start = clock::now();
            loop.advance(1.0 / 60);
            const double t = frame * 0.02;
            globe->panGesture({187 + 90 * std::sin(t), 333 + 90 * std::sin(1.7 * t)},
                              ui::GestureRecognizer::State::changed);
            bench.drawView(*globe->sceneView());
            const double seconds = std::chrono::duration<double>(clock::now() - start).count();
            const std::size_t drawnAnew = scene::testing::FrameBench::labelsRasterised(*globe->sceneView());
            rasterised += drawnAnew;
            mostRasterised = std::max(mostRasterised, drawnAnew);
            longest = std::max(longest, seconds);
            total += seconds;
            frames.push_back(seconds);
        }
        globe->panGesture({187, 333}, ui::GestureRecognizer::State::ended);
        loop.advance(5);
        state.SetIterationTime(longest);
    }
    state.counters["longest_ms"] = longest * 1e3;
    state.counters["mean_ms"] = total / 600 * 1e3;
    state.counters["rasterised_mean"] = static_cast<double>(rasterised) / 600;
    state.counters["rasterised_max"] = static_cast<double>(mostRasterised);
    // How the frames spread: a loaded host adds a few long ones at random,
    // which the median and the 99th percentile tell from the code's own cost.
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        const auto at = [&frames](double share) {
            return frames[std::min(frames.size() - 1,
                                   static_cast<std::size_t>(share * static_cast<double>(frames.size())))];
        };
        state.counters["p50_ms"] = at(0.5) * 1e3;
        state.counters["p90_ms"] = at(0.9) * 1e3;
        state.counters["p99_ms"] = at(0.99) * 1e3;
        state.counters["over_budget"] =
            static_cast<double>(frames.end() - std::upper_bound(frames.begin(), frames.end(), 1.0 / 60));
    }
    state.counters["x_budget"] = longest / (1.0 / 60);
    scene::testing::setFrameWorkers(0);
}
BENCHMARK(Goal_SphereDrag600Frames)
    ->ArgNames({"workers"})
    ->Arg(2)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Hears when a display is whole: every marker and label built and the scene prepared.
class DisplayWatcher final : public viz::VizDelegate {
public:
    int appeared = 0;
    void didDoubleTap(const std::optional<viz::VizUserAccount>&) override {}
    void didDoubleTapOnGlobeVC() override {}
    void didDoubleFingerDoubleTap(const std::optional<viz::VizUserAccount>&) override {}
    void dataDidAppear() override { ++appeared; }
};

// Two models shown in turn, each with what an earlier display built for it dropped first, since a model's view
// models keep the labels built for them.
struct AlternatingModels {
    std::shared_ptr<viz::RenderingDataModel> models[2];
    bool flip = false;
    const std::shared_ptr<viz::RenderingDataModel>& next() {
        auto& model = models[flip ? 1 : 0];
        flip = !flip;
        for (const auto& path : model->paths()) model->accountViewModelAt(path)->labelNodes.reset();
        for (const auto& group : model->displayGroups) group->groupNodes.clear();
        return model;
    }
};

// The first slice of a display: the previous model's markers cleared, then what the call's own turn builds of
// 2,000 accounts (the rest follows a slice a frame, which this leaves out).
void BM_RendererDisplayFirstSlice2000Accounts(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    RendererStage stage = makeStage(2000);
    AlternatingModels models{{stage.model, layout(2000)}};
    for (auto _ : state) {
        state.PauseTiming();
        const auto& model = models.next();
        state.ResumeTiming();
        stage.renderer->displayData(model, stage.style);
    }
}
BENCHMARK(BM_RendererDisplayFirstSlice2000Accounts)->Unit(benchmark::kMillisecond);

// A whole display: the previous model's markers cleared, every marker and label of the accounts built and styled a
// slice a frame, and the scene prepared, up to the delegate's dataDidAppear. The frames between slices pass in
// virtual time, so the figure is the display's own work.
void BM_RendererDisplayWhole(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    const int count = static_cast<int>(state.range(0));
    RendererStage stage = makeStage(count);
    auto watcher = std::make_shared<DisplayWatcher>();
    stage.renderer->delegate = watcher;
    AlternatingModels models{{stage.model, layout(count)}};
    // Frames enough for every slice of the smallest kind and the preparing turn after them.
    const int frameLimit = count / static_cast<int>(viz::SphereRendererViewController::markersAtLeastPerTurn) + 10;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& model = models.next();
        const int before = watcher->appeared;
        state.ResumeTiming();
        stage.renderer->displayData(model, stage.style);
        for (int frame = 0; watcher->appeared == before && frame < frameLimit; ++frame)
            loop.advance(viz::SphereRendererViewController::frameInterval);
        if (watcher->appeared == before) state.SkipWithError("the display did not complete");
    }
}
BENCHMARK(BM_RendererDisplayWhole)->ArgName("accounts")->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The sphere's memory at one count of accounts, in a process of its own: the model laid out, shown whole and drawn
// as the globe turns, then the process's peak resident memory ("peak_mb"). The peak is the whole process's, so
// the figure means something only in a process that ran nothing else: Goal_SphereMemoryPerAccount starts this
// program again for it (with KESTROVA_BENCH_OWN_PROCESS set); run on its own otherwise, it refuses.
void SphereMemoryInOwnProcess(benchmark::State& state) {
    if (!std::getenv("KESTROVA_BENCH_OWN_PROCESS")) {
        state.SkipWithError("runs only in a process of its own: see Goal_SphereMemoryPerAccount");
        return;
    }
    for (auto _ : state) {
        platform::testing::VirtualRunLoop loop;
        RendererStage stage = makeStage(static_cast<int>(state.range(0)));
        displayWhole(stage, loop);
        auto sceneView = stage.renderer->globeVC->sceneView();
        auto geometry = stage.renderer->globeVC->geometryNode();
        scene::testing::FrameBench bench(375, 667, 2);
        for (int frame = 0; frame < 30; ++frame) {
            geometry->setOrientation(scene::Quaternion::fromAxisAngle({0, 1, 0}, 0.05f * static_cast<float>(frame)));
            bench.drawView(*sceneView);
        }
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(SphereMemoryInOwnProcess)->ArgName("accounts")->Arg(2000)->Arg(8000)->Iterations(1);

// This program again, run for SphereMemoryInOwnProcess at `accounts` alone: its peak in megabytes, or nothing.
std::optional<double> peakInOwnProcess(int accounts) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter =
        "--benchmark_filter=^SphereMemoryInOwnProcess/accounts:" + std::to_string(accounts) + "/";
    const std::string command =
        "KESTROVA_BENCH_OWN_PROCESS=1 '" + program + "' '" + filter + "' --benchmark_format=json 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    if (::pclose(pipe) != 0) return std::nullopt;
    const auto report = nlohmann::json::parse(output, nullptr, false);
    if (report.is_discarded() || !report.contains("benchmarks") || report["benchmarks"].empty()) return std::nullopt;
    const auto& row = report["benchmarks"][0];
    if (!row.contains("peak_mb") || !row["peak_mb"].is_number()) return std::nullopt;
    return row["peak_mb"].get<double>();
}

// What each account costs the sphere: the peaks of 8,000 and of 2,000 accounts, each in a process of its own,
// their difference over the 6,000 accounts between them, which leaves out what the process takes whatever it
// shows. Goal: at most 5 KB an account ("kb_per_account").
void Goal_SphereMemoryPerAccount(benchmark::State& state) {
    std::optional<double> small, large;
    for (auto _ : state) {
        small = peakInOwnProcess(2000);
        large = peakInOwnProcess(8000);
    }
    if (!small || !large) {
        state.SkipWithError("a process of its own did not report its peak");
        return;
    }
    state.counters["peak_2000_mb"] = *small;
    state.counters["peak_8000_mb"] = *large;
    state.counters["kb_per_account"] = (*large - *small) * 1024.0 / 6000.0;
}
BENCHMARK(Goal_SphereMemoryPerAccount)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
