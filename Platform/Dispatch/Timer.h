#pragma once
// Run-loop timers on the main thread, one-shot or repeating. A scheduled timer
// keeps itself (and so its block's captures) alive until it has fired for the
// last time or is invalidated.

#include <functional>
#include <memory>

#include "Platform/Core/Export.h"
#include "Platform/Core/Object.h"

namespace platform {

class PLATFORM_CORE_API Timer final : public Object {
public:
    using Block = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block);

    // Fires the block now; a repeating timer keeps its schedule, a one-shot one
    // is invalidated, as on the phone platform.
    void fire();
    void invalidate();
    bool isValid() const { return valid_; }
    double timeInterval() const { return interval_; }

    Timer(double interval, bool repeats, Block block);
    ~Timer() override;

private:
    void arm(double due);
    double interval_;
    bool repeats_;
    Block block_;
    bool valid_ = true;
    std::uint64_t task_ = 0;
};

}  // namespace platform
