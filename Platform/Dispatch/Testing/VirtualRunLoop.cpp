/*
 * Drives the shared Scheduler on its virtual clock. Constructing a loop makes the current thread
 * the main one, drops pending tasks and the waker, and installs the loop; destroying it drops what
 * is pending and goes back to the real clock. Running and waiting come down to Scheduler::runDue
 * on the calling thread, and only advance moves the clock forward.
 */
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "Platform/Dispatch/Scheduler.h"

namespace platform::testing {

namespace {
VirtualRunLoop* sharedLoop = nullptr;
}

VirtualRunLoop::VirtualRunLoop() {
    auto& scheduler = Scheduler::shared();
    // Read before the switch, so the virtual date carries on from the current one.
    double start = Scheduler::shared().dateNow();
    scheduler.setMainThread(std::this_thread::get_id());
    scheduler.reset();
    scheduler.setWaker(nullptr);
    scheduler.setVirtual(true, start);
    install(this);
    if (!sharedLoop) sharedLoop = this;
}

VirtualRunLoop::~VirtualRunLoop() {
    Scheduler::shared().reset();
    Scheduler::shared().setVirtual(false, 0);
    uninstall(this);
    if (sharedLoop == this) sharedLoop = nullptr;
}

VirtualRunLoop& VirtualRunLoop::shared() {
    if (!sharedLoop) throw std::logic_error("no virtual run loop installed");
    return *sharedLoop;
}

int VirtualRunLoop::run() {
    runUntilIdle();
    return exitCode_;
}

void VirtualRunLoop::quit(int exitCode) {
    exitCode_ = exitCode;
    // Only recorded: run does not wait for it and returns once due work is done.
    quitRequested_ = true;
}

void VirtualRunLoop::advance(double seconds) {
    auto& scheduler = Scheduler::shared();
    // A negative value counts as zero and still runs what is due now.
    scheduler.runDue(scheduler.clockNow() + std::max(0.0, seconds));
}

void VirtualRunLoop::runUntilIdle() {
    auto& scheduler = Scheduler::shared();
    scheduler.runDue(scheduler.clockNow());
}

bool VirtualRunLoop::runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds) {
    using clock = std::chrono::steady_clock;
    auto deadline =
        clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(realTimeoutSeconds));
    auto& scheduler = Scheduler::shared();
    for (;;) {
        scheduler.runDue(scheduler.clockNow());
        if (predicate()) return true;
        auto left = std::chrono::duration<double>(deadline - clock::now()).count();
        if (left <= 0) return false;
        // Capped at 50 ms, so the predicate is tested again even if its answer changes without a
        // post.
        scheduler.waitForPost(std::min(left, 0.05));
    }
}

void VirtualRunLoop::reset() {
    Scheduler::shared().reset();
    exitCode_ = 0;
    quitRequested_ = false;
}

void VirtualRunLoop::setNow(Date date) { Scheduler::shared().setVirtualDate(date.timeIntervalSince1970()); }

bool VirtualRunLoop::hasPendingWork() const { return Scheduler::shared().hasPending(); }

}  // namespace platform::testing
