/*
 * Keeps one process-wide observer pointer that can be swapped, and a scope object that reports its
 * start and end to the observer it found at construction, the end only if that observer is still
 * installed.
 */
#include "Platform/Dispatch/MainThreadBlockObserver.h"

#include <atomic>

namespace platform::testing {
namespace {
std::atomic<MainThreadBlockObserver*> installed{nullptr};
}  // namespace

MainThreadBlockObserver* setMainThreadBlockObserver(MainThreadBlockObserver* observer) {
    return installed.exchange(observer);
}

MainThreadBlockObserver* mainThreadBlockObserver() { return installed.load(std::memory_order_relaxed); }

MainThreadBlockExclusion::MainThreadBlockExclusion() : observer_(mainThreadBlockObserver()) {
    if (observer_) observer_->exclusionBegan();
}

// An observer replaced meanwhile never saw this stretch begin.
MainThreadBlockExclusion::~MainThreadBlockExclusion() {
    if (observer_ && observer_ == mainThreadBlockObserver()) observer_->exclusionEnded();
}

}  // namespace platform::testing
