#pragma once
// Measures how long the main thread stays in one block, in real time, for the
// benchmarks: every block the main queue runs is one, and so is a stretch the
// caller marks (a user's event sent by a test driver). Drawing is left out, and
// so are blocks of background queues that the virtual run loop runs on the
// main thread (in the app they run elsewhere). A block inside another counts
// on its own and not in the outer one. Main thread only; off unless started,
// when it is the scheduler's main-thread block observer.

#include <functional>
#include <string>

namespace platform::testing {

class MainThreadBlockProbe {
public:
    MainThreadBlockProbe() = delete;

    // Forgets what was measured and starts measuring.
    static void start();
    static void stop();
    static bool isActive();
    // The longest block since start, in seconds, and the label of the marked
    // stretch it was in ("main queue" for a queued block).
    static double longestSeconds();
    static std::string longestLabel();

    // Runs `event` as one block named `label`.
    static void measure(const std::string& label, const std::function<void()>& event);
};

}  // namespace platform::testing
