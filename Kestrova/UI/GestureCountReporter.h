#pragma once
// The sphere screen as the application delegate reaches it when the app terminates: the gestures counted since
// the last report are reported before the session is cleared. The delegate looks for it at the root of the main
// tab screen's first tab; a screen that is anything else reports nothing.

class GestureCountReporter {
public:
    virtual ~GestureCountReporter() = default;
    virtual void sendAndClearGestureCounts() = 0;
};
