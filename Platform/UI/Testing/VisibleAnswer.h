#pragma once
// Times what a person sees, for benchmarks: from one input event to the first paint of the window that puts other
// pixels on screen. Runs on the virtual run loop through a UI test driver; not for product code or timed tests.

#include <functional>

namespace ui::testing {

class UITestDriver;

struct VisibleAnswer {
    // A paint changed the screen within the patience given.
    bool shown = false;
    // Real time on the main thread from the event's delivery to the end of that paint. The blocks of background
    // queues that the virtual run loop runs there do not count (in the app they run on threads of their own), nor
    // does the comparing of frames.
    double mainThreadSeconds = 0;
    // Virtual time waited before that paint (a recogniser's wait for a second tap, an animation's first frame), or
    // all of the patience when nothing showed.
    double waitedSeconds = 0;
};

// `event` delivers one input event (a press, a release, a key) and runs what falls due; then virtual time goes on a
// frame (1/60 s) at a time, for at most `patience` seconds, until a paint of the driver's window leaves other
// pixels than the window showed before the event.
VisibleAnswer timeVisibleAnswer(UITestDriver& driver, const std::function<void()>& event, double patience = 1.0);

}  // namespace ui::testing
