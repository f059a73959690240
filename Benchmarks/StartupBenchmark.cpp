// The app's start, as a person meets it: from the launch of its executable to its first drawn frame of the
// welcome screen, with the resident memory and the threads it has then. Each launch is a process of its own (the
// app's own start with a watch for that frame, `KestrovaStartupProbe`, beside this program) in a fresh home, in
// a window of the desktop's X server (DISPLAY), or where there is none of a private Xvfb this benchmark starts:
// the offscreen platform the tests draw on makes no graphics context at all, and so would hide what a window on a
// desktop costs. Goal: the median first frame at most 150 ms ("first_frame_ms") and at most 80 MB resident
// ("rss_mb").

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* welcomeLink =
    "kestrova://start?storyboardName=Welcome&viewControllerId=WelcomeViewControllerID&needsNavigationController=true";

struct LaunchFigures {
    double firstFrameMs = 0;
    double residentMb = 0;
    double threads = 0;
};

long long monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// An X server for the launches: the desktop's, or a private Xvfb for as long as this lives.
class LaunchDisplay {
public:
    LaunchDisplay() {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            name_ = display;
            return;
        }
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string program = "Xvfb", fd = "-displayfd", three = "3", screen = "-screen", zero = "0",
                    size = "1280x1024x24", listen = "-nolisten", tcp = "tcp";
        char* argv[] = {program.data(), fd.data(),     three.data(),  screen.data(), zero.data(),
                        size.data(),    listen.data(), tcp.data(),    nullptr};
        const int spawned = ::posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        if (spawned != 0) {
            server_ = 0;
            ::close(ready[0]);
            return;
        }
        // Xvfb writes its display's number once it takes connections.
        std::string number;
        char c;
        pollfd wait{ready[0], POLLIN, 0};
        while (::poll(&wait, 1, 10'000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~LaunchDisplay() {
        if (server_ <= 0) return;
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
    LaunchDisplay(const LaunchDisplay&) = delete;
    LaunchDisplay& operator=(const LaunchDisplay&) = delete;

    // Empty when there is no X server to launch on.
    const std::string& name() const { return name_; }

private:
    pid_t server_ = 0;
    std::string name_;
};

// The probe's environment: this one's, in a window on `display`, its settings, data and caches under `home`.
std::vector<std::string> probeEnvironment(const fs::path& home, const std::string& display) {
    const std::vector<std::pair<std::string, std::string>> own{
        {"QT_QPA_PLATFORM", "xcb"},
        {"DISPLAY", display},
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_DATA_HOME", (home / "data").string()},
        {"XDG_CACHE_HOME", (home / "cache").string()}};
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        const bool replaced = std::any_of(own.begin(), own.end(), [&](const auto& pair) {
            return line.compare(0, pair.first.size() + 1, pair.first + "=") == 0;
        });
        if (!replaced) result.push_back(line);
    }
    for (const auto& [name, value] : own) result.push_back(name + "=" + value);
    return result;
}

// One launch in a fresh home; nothing when the probe did not report its frame within ten seconds.
std::optional<LaunchFigures> launchOnce(const fs::path& probe, const fs::path& home,
                                         const std::string& display) {
    fs::remove_all(home);
    fs::create_directories(home);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The probe reports on descriptor 3; what the app writes on the console goes nowhere.
    posix_spawn_file_actions_adddup2(&actions, out[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    auto environment = probeEnvironment(home, display);
    std::vector<char*> envp;
    for (auto& line : environment) envp.push_back(line.data());
    envp.push_back(nullptr);
    std::string program = probe.string(), link = welcomeLink;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t child = 0;
    const long long launched = monotonicNanoseconds();
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string report;
    const long long deadline = launched + 10'000'000'000LL;
    char buffer[256];
    for (;;) {
        const long long left = (deadline - monotonicNanoseconds()) / 1'000'000;
        pollfd ready{out[0], POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    ::kill(child, SIGKILL);  // gone already when it reported
    ::waitpid(child, nullptr, 0);
    long long frameAt = 0;
    long resident = 0, highWater = 0, threads = 0;
    if (std::sscanf(report.c_str(), "first_frame_ns=%lld rss_kb=%ld hwm_kb=%ld threads=%ld", &frameAt, &resident,
                    &highWater, &threads) != 4)
        return std::nullopt;
    return LaunchFigures{static_cast<double>(frameAt - launched) / 1e6, static_cast<double>(resident) / 1024.0,
                 static_cast<double>(threads)};
}

double medianOfLaunches(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Goal_StartToWelcomeFrame(benchmark::State& state) {
    const fs::path probe = fs::read_symlink("/proc/self/exe").parent_path() / "KestrovaStartupProbe";
    const fs::path home = fs::temp_directory_path() / ("kestrova-start-" + std::to_string(::getpid()));
    constexpr int launches = 15;
    std::vector<double> frames, resident, threads;
    const LaunchDisplay display;
    if (display.name().empty()) {
        state.SkipWithError("no X server: set DISPLAY, or install Xvfb");
        return;
    }
    for (auto _ : state) {
        // The first launch reads the libraries from the disk into the page cache, which a person's later
        // starts find there: left out.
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
