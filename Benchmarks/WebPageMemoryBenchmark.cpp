// What a web page leaves behind: a window shows a page (a privacy policy's text, tables and a script, served on
// 127.0.0.1), which then closes (`KestrovaWebPageProbe`, beside this program, each run a process of its own in a
// window of an X server). The resident memory before the page, once it has loaded and drawn, and five seconds
// after the web view is gone. Goal: the last within 30 MB of the first ("closed_over_before_mb" at most 30).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Benchmarks/Launch.h"

namespace {

double medianOfPageRuns(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Goal_WebPageMemoryGivenBack(benchmark::State& state) {
    const auto probe = bench::probeBesideUs("KestrovaWebPageProbe");
    const auto home = std::filesystem::temp_directory_path() / ("kestrova-page-" + std::to_string(::getpid()));
    const bench::LaunchDisplay display;
    if (display.name().empty()) {
        state.SkipWithError("no X server: set DISPLAY, or install Xvfb");
        return;
    }
    constexpr int runs = 3;
    std::vector<double> before, loaded, closed;
    for (auto _ : state) {
        std::filesystem::remove_all(home);
        for (int run = 0; run < runs; ++run) {
            auto launched = bench::launchProbe(probe, {}, home, display.name(), 60);
            long first = 0, second = 0, third = 0;
            if (!launched || std::sscanf(launched->report.c_str(), "before_kb=%ld loaded_kb=%ld closed_kb=%ld", &first,
                                         &second, &third) != 3)
                continue;
            before.push_back(static_cast<double>(first) / 1024.0);
            loaded.push_back(static_cast<double>(second) / 1024.0);
            closed.push_back(static_cast<double>(third) / 1024.0);
        }
    }
    std::filesystem::remove_all(home);
    if (before.empty()) {
        state.SkipWithError("no run showed its page (is KestrovaWebPageProbe built?)");
        return;
    }
    state.counters["before_mb"] = medianOfPageRuns(before);
    state.counters["loaded_mb"] = medianOfPageRuns(loaded);
    state.counters["closed_mb"] = medianOfPageRuns(closed);
    std::vector<double> kept;
    for (std::size_t i = 0; i < before.size(); ++i) kept.push_back(closed[i] - before[i]);
    state.counters["closed_over_before_mb"] = medianOfPageRuns(kept);
    state.counters["runs"] = static_cast<double>(before.size());
}
BENCHMARK(Goal_WebPageMemoryGivenBack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
