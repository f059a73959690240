/*
 * Holds the process's current run loop in one atomic pointer; uninstalling clears it only while
 * that same loop is installed.
 */
#include "Platform/Dispatch/RunLoop.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<RunLoop*> installed{nullptr};
}

RunLoop* RunLoop::current() { return installed.load(); }
void RunLoop::install(RunLoop* loop) { installed.store(loop); }
void RunLoop::uninstall(RunLoop* loop) {
    RunLoop* expected = loop;
    installed.compare_exchange_strong(expected, nullptr);
}

}  // namespace platform
