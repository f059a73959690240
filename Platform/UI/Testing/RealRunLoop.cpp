/*
 * Waits by running a nested Qt event loop in which a repeating timer asks the condition; one that
 * already holds returns before any loop starts.
 */
#include "Platform/UI/Testing/RealRunLoop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace ui::testing {

bool runMainLoopUntil(const std::function<bool()>& done, double seconds) {
    if (done()) return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool met = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Asked before the clock is looked at, so a condition met on the last tick still counts.
        met = done();
        if (met || clock.elapsed() >= static_cast<qint64>(seconds * 1000)) loop.quit();
    });
    poll.start(20);
    loop.exec();
    return met;
}

}  // namespace ui::testing
