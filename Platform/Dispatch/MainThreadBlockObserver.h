#pragma once
// Test seam: tells an observer when the main thread starts and ends each block it runs, and which stretches inside
// a block are not the block's own work. Benchmarks install one (the testing library's MainThreadBlockProbe); the
// app installs none, so a block costs the scheduler one pointer test. Main thread only.

#include "Platform/Core/Export.h"

namespace platform::testing {

class PLATFORM_CORE_API MainThreadBlockObserver {
public:
    // `label` names the block: its callable's type for a queued block.
    virtual void blockBegan(const char* label) = 0;
    virtual void blockEnded() = 0;
    // A stretch of the current block spent elsewhere in the app (drawing; a background queue's block that the
    // virtual run loop runs on the main thread).
    virtual void exclusionBegan() = 0;
    virtual void exclusionEnded() = 0;

protected:
    ~MainThreadBlockObserver() = default;
};

// Installs `observer` (null: none again); answers the one it replaces.
PLATFORM_CORE_API MainThreadBlockObserver* setMainThreadBlockObserver(MainThreadBlockObserver* observer);
PLATFORM_CORE_API MainThreadBlockObserver* mainThreadBlockObserver();

// Marks its own lifetime as a stretch the observer leaves out of the block it falls in.
class PLATFORM_CORE_API MainThreadBlockExclusion {
public:
    MainThreadBlockExclusion();
    ~MainThreadBlockExclusion();
    MainThreadBlockExclusion(const MainThreadBlockExclusion&) = delete;
    MainThreadBlockExclusion& operator=(const MainThreadBlockExclusion&) = delete;

private:
    MainThreadBlockObserver* observer_;
};

}  // namespace platform::testing
