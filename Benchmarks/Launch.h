#pragma once
// Launching a probe program beside the benchmarks, each launch a process of its own: in a window of an X server
// (the desktop's, or a private Xvfb), in a home of its own, its report read from descriptor 3 while what it writes on
// the console goes nowhere. The offscreen platform the tests draw on makes no graphics context at all, and so
// would hide what a window on a desktop costs.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

inline long long monotonicNanoseconds() {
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
        char* argv[] = {program.data(), fd.data(),     three.data(), screen.data(), zero.data(),
                        size.data(),    listen.data(), tcp.data(),   nullptr};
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

struct Launched {
    // When the launch began (CLOCK_MONOTONIC), and what the probe wrote on descriptor 3.
    long long launchedAt = 0;
    std::string report;
};

// Launches `program` with `arguments` in a window on `display`, its settings, data and caches in `home` (made
// when missing), and reads its report until it closes descriptor 3 (or `timeoutSeconds` pass); the probe is gone
// afterwards. Nothing when it could not be started.
inline std::optional<Launched> launchProbe(const std::filesystem::path& program,
                                           const std::vector<std::string>& arguments, const std::filesystem::path& home,
                                           const std::string& display, double timeoutSeconds) {
    std::filesystem::create_directories(home);
    const std::vector<std::pair<std::string, std::string>> own{{"QT_QPA_PLATFORM", "xcb"},
                                                               {"DISPLAY", display},
                                                               {"HOME", home.string()},
                                                               {"XDG_CONFIG_HOME", (home / "config").string()},
                                                               {"XDG_DATA_HOME", (home / "data").string()},
                                                               {"XDG_CACHE_HOME", (home / "cache").string()}};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        const bool replaced = std::any_of(own.begin(), own.end(), [&](const auto& pair) {
            return line.compare(0, pair.first.size() + 1, pair.first + "=") == 0;
        });
        if (!replaced) environment.push_back(line);
    }
    for (const auto& [name, value] : own) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& line : environment) envp.push_back(line.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    Launched launched;
    pid_t child = 0;
    launched.launchedAt = monotonicNanoseconds();
    const int spawned = ::posix_spawn(&child, words.front().c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    const long long deadline = launched.launchedAt + static_cast<long long>(timeoutSeconds * 1e9);
    char buffer[256];
    for (;;) {
        const long long left = (deadline - monotonicNanoseconds()) / 1'000'000;
        pollfd ready{out[0], POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        launched.report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    ::kill(child, SIGKILL);  // gone already when it reported
    ::waitpid(child, nullptr, 0);
    return launched;
}

// The probes sit beside this program.
inline std::filesystem::path probeBesideUs(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

}  // namespace bench
