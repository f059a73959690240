#pragma once
// The threads that help the main thread draw a frame. A pass of the renderer
// is split into tasks that the caller and the helpers take in turn; the
// caller returns once every task is done. Helpers that wake too late for a
// pass (a loaded machine) are not waited for: the caller takes their share.
// A pass that had to wait for a helper the machine descheduled mid-task
// halves the helpers of the passes after it, until calm passes earn them back.
// Private to Platform/Scene.

#include <functional>

namespace scene::detail {

// Threads that draw a frame, the caller included: one a core, at most eight,
// unless limited.
int frameWorkers();
// 0 goes back to one a core.
void setFrameWorkers(int count);
// Threads a pass runs on at most: the frame workers, but never more than the
// process has cores. Work split for the threads is split by this.
int frameThreads();

// Calls task(i) for every i in [0, count) on the frame workers, but never on
// more threads than the process has cores, and returns once all have returned.
// Tasks must not throw, and may not start another parallel pass.
void parallelFor(int count, const std::function<void(int)>& task);

// Starts task(i) for every i in [0, count) on the helpers and returns at
// once, so that the caller can go on with other work; finishBackground()
// has the caller take the tasks no helper has taken and returns once all
// have returned. With no helpers every task runs in finishBackground(). One
// such pass at a time: another pass, of either kind, finishes it first.
void startInBackground(int count, std::function<void(int)> task);
void finishBackground();

}  // namespace scene::detail
