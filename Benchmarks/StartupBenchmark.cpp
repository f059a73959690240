// The app's start, as a person meets it: from the launch of its executable to its first drawn frame of the
// welcome screen, with the resident memory and the threads it has then. Each launch is a process of its own (the
// app's own start with a watch for that frame, `KestrovaStartupProbe`, beside this program), all in one home after
// a first launch that is not timed, in a window of the desktop's X server (DISPLAY) or, where there is none, of a
// private Xvfb (Launch.h). Goal: the median first frame at most 150 ms ("first_frame_ms") and at most 80 MB
// resident ("rss_mb").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Benchmarks/Launch.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* welcomeLink =
    "kestrova://start?storyboardName=Welcome&viewControllerId=WelcomeViewControllerID&needsNavigationController=true";

struct LaunchFigures {
    double firstFrameMs = 0;
    double residentMb = 0;
    double threads = 0;
};

// One launch in `home`; nothing when the probe did not report its frame within ten seconds.
std::optional<LaunchFigures> launchOnce(const fs::path& probe, const fs::path& home, const std::string& display) {
    auto launched = bench::launchProbe(probe, {welcomeLink}, home, display, 10);
    if (!launched) return std::nullopt;
    long long frameAt = 0;
    long resident = 0, highWater = 0, threads = 0;
    if (std::sscanf(launched->report.c_str(), "first_frame_ns=%lld rss_kb=%ld hwm_kb=%ld threads=%ld", &frameAt,
                    &resident, &highWater, &threads) != 4)
        return std::nullopt;
    return LaunchFigures{static_cast<double>(frameAt - launched->launchedAt) / 1e6,
                         static_cast<double>(resident) / 1024.0, static_cast<double>(threads)};
}

double medianOfLaunches(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Goal_StartToWelcomeFrame(benchmark::State& state) {
    const fs::path probe = bench::probeBesideUs("KestrovaStartupProbe");
    const fs::path home = fs::temp_directory_path() / ("kestrova-start-" + std::to_string(::getpid()));
    constexpr int launches = 15;
    std::vector<double> frames, resident, threads;
    const bench::LaunchDisplay display;
    if (display.name().empty()) {
        state.SkipWithError("no X server: set DISPLAY, or install Xvfb");
        return;
    }
    for (auto _ : state) {
        // The first launch reads the libraries from the disk into the page cache and fills the home's caches
        // (the sphere's marker images among them), which a person's later starts find there: left out.
        fs::remove_all(home);
        if (!launchOnce(probe, home, display.name())) {
            state.SkipWithError("the app did not draw its welcome screen (is KestrovaStartupProbe built?)");
            break;
        }
        for (int launch = 0; launch < launches; ++launch) {
            auto start = launchOnce(probe, home, display.name());
            if (!start) continue;
            frames.push_back(start->firstFrameMs);
            resident.push_back(start->residentMb);
            threads.push_back(start->threads);
        }
        if (frames.empty()) {
            state.SkipWithError("no launch drew its welcome screen");
            break;
        }
        state.SetIterationTime(medianOfLaunches(frames) / 1e3);
    }
    fs::remove_all(home);
    if (frames.empty()) return;
    state.counters["first_frame_ms"] = medianOfLaunches(frames);
    state.counters["best_first_frame_ms"] = *std::min_element(frames.begin(), frames.end());
    state.counters["worst_first_frame_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["rss_mb"] = medianOfLaunches(resident);
    state.counters["threads"] = medianOfLaunches(threads);
    state.counters["launches"] = static_cast<double>(frames.size());
}
BENCHMARK(Goal_StartToWelcomeFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
