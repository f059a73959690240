/*
 * Implements the main-thread block observer with a stack of open blocks and a stack of open
 * exclusions, and keeps the longest own time with its label. Starting clears the one Probe and
 * installs it; from then on the scheduler reports main-queue blocks to it, and measure reports
 * marked stretches directly. Results stay readable after stop, until the next start clears them.
 */
#include "Platform/Dispatch/Testing/MainThreadBlockProbe.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <cxxabi.h>

#include "Platform/Dispatch/MainThreadBlockObserver.h"

namespace platform::testing {
namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

class Probe final : public MainThreadBlockObserver {
public:
    void reset() {
        frames_.clear();
        exclusions_.clear();
        longest_ = 0;
        longestName_.clear();
    }

    void blockBegan(const char* label) override { frames_.push_back({label, now(), 0}); }

    void blockEnded() override {
        if (frames_.empty()) return;  // began before the probe started
        const auto frame = frames_.back();
        frames_.pop_back();
        const double total = now() - frame.start;
        // A 12 ms block with a 5 ms block nested in it and 3 ms of drawing counts as 4 ms.
        const double own = total - frame.excluded;
        if (own > longest_) {
            longest_ = own;
            longestName_ = frame.label;
        }
        // The outer block did not wait on this one's behalf: it counted on its own.
        if (!frames_.empty()) frames_.back().excluded += total;
    }

    void exclusionBegan() override { exclusions_.push_back(now()); }

    void exclusionEnded() override {
        if (exclusions_.empty()) return;  // began before the probe started
        const double span = now() - exclusions_.back();
        exclusions_.pop_back();
        if (!frames_.empty()) frames_.back().excluded += span;
    }

    double longest() const { return longest_; }
    const std::string& longestName() const { return longestName_; }

private:
    struct Frame {
        std::string label;
        double start = 0;
        double excluded = 0;
    };
    std::vector<Frame> frames_;
    std::vector<double> exclusions_;  // the starts of the stretches still open
    double longest_ = 0;
    std::string longestName_;
};

Probe probe;

}  // namespace

void MainThreadBlockProbe::start() {
    // Cleared before it is installed. Starting inside a block drops that block's open frame, and
    // its end then finds no frame to close.
    probe.reset();
    setMainThreadBlockObserver(&probe);
}

void MainThreadBlockProbe::stop() {
    // An observer that someone else installed since start stays in place.
    if (mainThreadBlockObserver() == &probe) setMainThreadBlockObserver(nullptr);
}

bool MainThreadBlockProbe::isActive() { return mainThreadBlockObserver() == &probe; }

double MainThreadBlockProbe::longestSeconds() { return probe.longest(); }

// A queued block is labelled with its callable's type, which names the function that queued it.
std::string MainThreadBlockProbe::longestLabel() {
    const std::string& name = probe.longestName();
    int status = 0;
    // The demangler returns a malloc'd buffer, hence `free` as the deleter. A label that is not a
    // mangled name, such as a phrase given to measure, fails to demangle and is returned
    // unchanged.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? "main queue: " + std::string(readable.get()) : name;
}

void MainThreadBlockProbe::measure(const std::string& label, const std::function<void()>& event) {
    if (!isActive()) {
        // The event still runs when the probe is off, just untimed.
        event();
        return;
    }
    probe.blockBegan(label.c_str());
    event();
    probe.blockEnded();
}

}  // namespace platform::testing
