#pragma once
// The idle sign-out timer of the application. While the session is logged in, every touch that begins
// re-arms a one-shot timer of three minutes; when it fires while an access token is stored and the
// idle-timeout switch is on, "AppTimeout" is posted on the default notification centre, and whoever signs
// the user out observes it. Touches reach it through `touchBegan()` (the application's touch observer calls
// it). Main thread only.

#include <functional>
#include <memory>

#include "Kestrova/Core/Export.h"
#include "Platform/Dispatch/Timer.h"

class KESTROVA_APP_CORE_API AppTimer final {
public:
    AppTimer() = delete;

    static constexpr const char* timeoutNotification = "AppTimeout";
    static constexpr double timeoutInSeconds = 3 * 60;

    // The armed timer, or null before the first arming.
    static inline std::shared_ptr<platform::Timer> idleTimer;
    // The idle-timeout switch; while off, the timer firing signs nobody out.
    static inline bool isTimeoutEnabled = true;
    // Answers the session's logged-in flag; the session state installs it. Without it nobody is logged in.
    static inline std::function<bool()> isLoggedIn;

    // Arms (or re-arms) the idle timer.
    static void instatiateTimer();
    static void setIsTimeoutEnabled(bool isEnabled);
    // A touch began somewhere in the app.
    static void touchBegan();
    // The timer fired: posts the timeout when a token is stored and the switch is on.
    static void idleTimerExceeded();
    // Stops the timer.
    static void invalidate();
};

namespace testing {
// Stops the timer and puts the switch and the logged-in answer back to their launch values.
KESTROVA_APP_CORE_API void resetAppTimer();
}  // namespace testing
