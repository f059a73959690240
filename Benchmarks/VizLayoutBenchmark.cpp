// The sphere layout step: accounts in eight groups of uneven size placed on the
// sphere, with the app's options (no lines, no facets) and with the library's
// defaults (group lines and hull facets).

#include <benchmark/benchmark.h>

#include "Benchmarks/Contest.h"

#include <memory>
#include <string>
#include <vector>

#include "KestrovaViz/Computation/QuickHull/QuickHullBridge.h"
#include "KestrovaViz/Computation/SphereDataProcessor.h"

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
    explicit BenchState(bool breach) : breach_(breach) {}
    std::string rawValue() const override { return breach_ ? "breached" : "safe"; }
    bool hasBreach() const override { return breach_; }
    bool isNew() const override { return false; }

private:
    bool breach_;
};

// Group g gets a share proportional to g + 1, so the eight groups differ in size.
std::vector<viz::VizUserAccount> makeAccounts(int count) {
    std::vector<viz::DataCategoryRef> categories;
    for (int g = 0; g < 8; ++g)
        categories.push_back(std::make_shared<const BenchCategory>("category" + std::to_string(g)));
    const auto safe = std::make_shared<const BenchState>(false);
    const auto breached = std::make_shared<const BenchState>(true);
    std::vector<viz::VizUserAccount> accounts;
    accounts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int slot = i % 36;
        int g = 0;
        while ((g + 1) * (g + 2) / 2 <= slot) ++g;
        accounts.emplace_back(
            "account-" + std::to_string(i), "Account " + std::to_string(i), i % 7 == 0 ? breached : safe,
            std::vector<std::string>{"site" + std::to_string(i) + ".com"}, categories[static_cast<std::size_t>(g)],
            std::vector<viz::PersonalData>{}, std::nullopt, nullptr);
    }
    return accounts;
}

void runLayout(benchmark::State& state, const std::shared_ptr<viz::SphereDataProcessor>& processor) {
    const auto accounts = makeAccounts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto model = processor->generateDisplayData(accounts);
        benchmark::DoNotOptimize(model);
    }
    state.SetComplexityN(state.range(0));
}

// The app's options: no lines, no facets, radius 5.
std::shared_ptr<viz::SphereDataProcessor> appProcessor() {
    auto processor = viz::SphereDataProcessor::create();
    processor->accountConnectionType = viz::AccountConnectionType::none;
    processor->showFacets = false;
    processor->showNoFacets = false;
    processor->radius = 5.0f;
    return processor;
}

void BM_VizGenerateDisplayDataAppOptions(benchmark::State& state) { runLayout(state, appProcessor()); }

void BM_VizGenerateDisplayDataLibraryDefaults(benchmark::State& state) {
    runLayout(state, viz::SphereDataProcessor::create());
}

}  // namespace

BENCHMARK(BM_VizGenerateDisplayDataAppOptions)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_VizGenerateDisplayDataLibraryDefaults)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

namespace {

// The layout of 2,000 accounts with the app's options against the hull of the
// points it places, computed alone. Goal: at most 1.5 × the hull ("x_qhull").
void Goal_VizLayoutAgainstQhull(benchmark::State& state) {
    auto processor = appProcessor();
    const auto accounts = makeAccounts(2000);
    const auto model = processor->generateDisplayData(accounts);
    std::vector<viz::Vector3> points;
    for (const auto& path : model->paths()) points.push_back(model->accountViewModelAt(path)->position);
    bench::reportContest(
        state, {{"ours", [&] { benchmark::DoNotOptimize(processor->generateDisplayData(accounts)); }},
                {"qhull", [&] { benchmark::DoNotOptimize(viz::QuickHullBridge::quickHullOfPointList(points)); }}});
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(Goal_VizLayoutAgainstQhull)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
