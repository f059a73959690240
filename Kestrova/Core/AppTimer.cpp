/*
 * A touch replaces the pending timer. Login is checked when arming, the token and the switch only
 * when firing, so flipping the switch needs no re-arming.
 */
#include "Kestrova/Core/AppTimer.h"

#include "Kestrova/Core/Constants.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Security/Keychain.h"

void AppTimer::instatiateTimer() {
    // Dropping the previous timer restarts the count: a touch 100 seconds after the last moves the
    // deadline from 180 to 280 seconds.
    invalidate();
    idleTimer = platform::Timer::scheduledTimer(timeoutInSeconds, false, [](platform::Timer&) { idleTimerExceeded(); });
}

void AppTimer::setIsTimeoutEnabled(bool isEnabled) { isTimeoutEnabled = isEnabled; }

void AppTimer::touchBegan() {
    if (isLoggedIn && isLoggedIn()) instatiateTimer();
}

void AppTimer::idleTimerExceeded() {
    auto token = platform::Keychain::standard().stringForKey(ACCESS_TOKEN);
    if (!token || token->empty() || !isTimeoutEnabled) return;
    platform::NotificationCenter::defaultCenter().post(timeoutNotification);
}

void AppTimer::invalidate() {
    if (idleTimer) idleTimer->invalidate();
    idleTimer.reset();
}

namespace testing {
void resetAppTimer() {
    AppTimer::invalidate();
    AppTimer::isTimeoutEnabled = true;
    AppTimer::isLoggedIn = nullptr;
}
}  // namespace testing
