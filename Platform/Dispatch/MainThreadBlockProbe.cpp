/*
 * Times nested stretches of work on a stack of frames and keeps the longest own time with its
 * label. beginBlock or measure pushes a frame and endBlock pops it, while an Excluded scope adds
 * its duration to the frame on top when it ends, so begins and ends must pair up last-in
 * first-out. Nothing is recorded while the active flag is off.
 */
#include "Platform/Dispatch/MainThreadBlockProbe.h"

#include <atomic>
#include <chrono>
#include <vector>

namespace platform::testing {
namespace {

struct Frame {
    std::string label;
    double start = 0;
    double excluded = 0;
};

std::atomic<bool> active{false};
std::vector<Frame> frames;
double longest = 0;
std::string longestName;

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void MainThreadBlockProbe::start() {
    frames.clear();
    longest = 0;
    longestName.clear();
    active = true;
}

void MainThreadBlockProbe::stop() { active = false; }

bool MainThreadBlockProbe::isActive() { return active; }

double MainThreadBlockProbe::longestSeconds() { return longest; }

std::string MainThreadBlockProbe::longestLabel() { return longestName; }

void MainThreadBlockProbe::measure(const std::string& label, const std::function<void()>& event) {
    if (!active) {
        event();
        return;
    }
    frames.push_back({label, now(), 0});
    event();
    endBlock();
}

void MainThreadBlockProbe::beginBlock(const char* label) {
    if (active) frames.push_back({label, now(), 0});
}

void MainThreadBlockProbe::endBlock() {
    if (!active || frames.empty()) return;
    const auto frame = frames.back();
    frames.pop_back();
    const double total = now() - frame.start;
    // A 10 ms block holding a 4 ms inner block and a 1 ms exclusion has 5 ms of its own.
    const double own = total - frame.excluded;
    if (own > longest) {
        longest = own;
        longestName = frame.label;
    }
    // The outer block did not wait on this one's behalf: it counted on its own.
    if (!frames.empty()) frames.back().excluded += total;
}

MainThreadBlockProbe::Excluded::Excluded() : start_(active ? now() : 0) {}

MainThreadBlockProbe::Excluded::~Excluded() {
    if (active && !frames.empty()) frames.back().excluded += now() - start_;
}

}  // namespace platform::testing
