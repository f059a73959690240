#pragma once
// Side-by-side timing for the goal benchmarks: ours and its peers (a plain
// implementation, or the floor no implementation can go under) run in turn,
// round after round, in one process, so a loaded machine slows them alike.
// The goal is a ratio of medians, which holds on a busy host where absolute
// times do not.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Contender {
    std::string name;
    std::function<void()> run;
    // Timed warm: each round runs it once untimed and then times the run after, which finds its data in the
    // caches, as a frame drawn sixty times a second finds the last one's. Otherwise each round's one run comes
    // after the others have had the caches.
    bool warm = false;
};

struct ContestTimes {
    // Per contender, in seconds: the median of its runs and the fastest.
    std::vector<double> medians;
    std::vector<double> fastest;
};

// Runs shorter than this are timed in batches of `batchLength`, which a
// moment's interruption hardly moves. Only those: the runs of a batch after
// the first find the data of the one before in the caches, which a contender
// run once, after the others have had the caches, never does, so batching a
// contender of half a millisecond beside one of three would time it warm
// against cold.
constexpr double shortestTimedRun = 1e-4;
constexpr double batchLength = 1e-3;

// Rounds of a contest: the median of ten can be moved by a few busy moments
// of a shared machine, thirty hold.
constexpr int contestRounds = 30;

// Wall time of one run of each contender over `rounds` rounds in which each
// runs once in turn (or, for runs under `shortestTimedRun`, a batch of
// `batchLength`). Each runs once first, to warm its caches.
inline ContestTimes interleavedTimes(const std::vector<Contender>& contenders, int rounds = contestRounds) {
    using clock = std::chrono::steady_clock;
    const auto seconds = [](clock::duration d) { return std::chrono::duration<double>(d).count(); };
    std::vector<int> batch(contenders.size(), 1);
    for (std::size_t i = 0; i < contenders.size(); ++i) {
        const auto start = clock::now();
        contenders[i].run();
        const double once = seconds(clock::now() - start);
        if (once < shortestTimedRun) batch[i] = static_cast<int>(std::min(batchLength / std::max(once, 1e-8), 1e5)) + 1;
    }
    std::vector<std::vector<double>> times(contenders.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < contenders.size(); ++i) {
            if (contenders[i].warm) contenders[i].run();
            const auto start = clock::now();
            for (int n = 0; n < batch[i]; ++n) contenders[i].run();
            times[i].push_back(seconds(clock::now() - start) / batch[i]);
        }
    }
    ContestTimes result;
    for (auto& list : times) {
        std::sort(list.begin(), list.end());
        result.medians.push_back(list.size() % 2 ? list[list.size() / 2]
                                                 : (list[list.size() / 2 - 1] + list[list.size() / 2]) / 2);
        result.fastest.push_back(list.front());
    }
    return result;
}

// Runs the contest once for the benchmark and reports, for the first
// contender (ours): each contender's median time ("<name>_ms"), ours as a
// multiple of each peer's median ("x_<peer>", the goal's ratio), and of each
// peer's fastest run ("best_x_<peer>"): on a host so loaded that a thread
// loses whole time slices at random, the fastest runs show what the code
// itself costs. The benchmark's own time is our median.
inline ContestTimes reportContest(benchmark::State& state, const std::vector<Contender>& contenders,
                                  int rounds = contestRounds) {
    ContestTimes times;
    for (auto _ : state) {
        times = interleavedTimes(contenders, rounds);
        state.SetIterationTime(times.medians[0]);
    }
    for (std::size_t i = 0; i < contenders.size(); ++i) {
        state.counters[contenders[i].name + "_ms"] = times.medians[i] * 1e3;
        if (i > 0) {
            state.counters["x_" + contenders[i].name] = times.medians[0] / times.medians[i];
            state.counters["best_x_" + contenders[i].name] = times.fastest[0] / times.fastest[i];
        }
    }
    return times;
}

}  // namespace bench
