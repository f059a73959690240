#pragma once
// The tests' run loop: the scheduler on a virtual clock that only moves when a
// test advances it, so delays, debounces and timeouts run in microseconds.
// Blocks of background queues also run on the test thread when drained, so
// their order is deterministic.

#include <functional>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Time/Date.h"

namespace platform::testing {

class VirtualRunLoop final : public RunLoop {
public:
    VirtualRunLoop();
    ~VirtualRunLoop() override;

    // The app's entry point runs the loop: here that drains what is due and returns.
    int run() override;
    void quit(int exitCode = 0) override;
    bool isVirtual() const override { return true; }

    // Moves the clock forward by `seconds`, running everything that falls due in
    // time order (blocks due at the same time first-in first-out).
    void advance(double seconds);
    // Runs what is due now, including what that schedules for now.
    void runUntilIdle();
    // Runs due work and waits (in real time) for other threads' posts, such as
    // HTTP completions, until `predicate` holds or `realTimeoutSeconds` pass.
    bool runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds = 5.0);
    // Drops every pending block (between tests).
    void reset();
    // Sets what Date::now() returns at the current virtual instant.
    void setNow(Date date);
    bool hasPendingWork() const;
    int exitCode() const { return exitCode_; }
    bool quitRequested() const { return quitRequested_; }

    static VirtualRunLoop& shared();

private:
    int exitCode_ = 0;
    bool quitRequested_ = false;
};

}  // namespace platform::testing
