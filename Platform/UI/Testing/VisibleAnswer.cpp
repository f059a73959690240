#include "Platform/UI/Testing/VisibleAnswer.h"

#include <QImage>
#include <algorithm>
#include <chrono>
#include <vector>

#include "Platform/Dispatch/MainThreadBlockObserver.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Private/WindowHost.h"
#include "Platform/UI/Testing/UITestDriver.h"

namespace ui::testing {

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sums the blocks of background queues that the virtual run loop runs on the main thread. They begin outside any
// main-queue block; the other stretches the scheduler's observer hears of (drawing) begin inside one, and count.
class BackgroundBlockClock final : public platform::testing::MainThreadBlockObserver {
public:
    void blockBegan(const char*) override { ++depth_; }
    void blockEnded() override { depth_ = std::max(0, depth_ - 1); }
    void exclusionBegan() override { starts_.push_back(depth_ == 0 ? steadySeconds() : -1); }
    void exclusionEnded() override {
        if (starts_.empty()) return;
        if (starts_.back() >= 0) seconds += steadySeconds() - starts_.back();
        starts_.pop_back();
    }
    double seconds = 0;

private:
    int depth_ = 0;
    std::vector<double> starts_;
};
}  // namespace

VisibleAnswer timeVisibleAnswer(UITestDriver& driver, const std::function<void()>& event, double patience) {
    VisibleAnswer answer;
    const auto& window = driver.window();
    const QImage* canvas = window ? shownCanvas(*window) : nullptr;
    if (!canvas) return answer;
    // The picture the answer must change: what the screen shows once what was pending has been drawn.
    window->displayIfNeeded();
    const QImage before = canvas->copy();

    BackgroundBlockClock background;
    auto* previousObserver = platform::testing::setMainThreadBlockObserver(&background);
    double answeredAt = 0, backgroundBefore = 0, comparing = 0, comparingBefore = 0;
    setPaintedObserver(*window, [&] {
        if (answer.shown) return;
        const double paintEnded = steadySeconds();
        if (*canvas != before) {
            answer.shown = true;
            answeredAt = paintEnded;
            backgroundBefore = background.seconds;
            comparingBefore = comparing;
        }
        comparing += steadySeconds() - paintEnded;
    });
    const double start = steadySeconds();
    event();
    constexpr double frame = 1.0 / 60.0;
    while (!answer.shown && answer.waitedSeconds + frame <= patience + 1e-9) {
        driver.advance(frame);
        answer.waitedSeconds += frame;
    }
    setPaintedObserver(*window, nullptr);
    platform::testing::setMainThreadBlockObserver(previousObserver);
    if (answer.shown) answer.mainThreadSeconds = answeredAt - start - backgroundBefore - comparingBefore;
    return answer;
}

}  // namespace ui::testing
