#pragma once
// A point in time, as seconds since 1970-01-01 UTC. `now()` follows the run
// loop's clock, so under the virtual run loop of the tests time only moves when
// a test advances it.

#include <compare>

#include "Platform/Core/Export.h"

namespace platform {

class PLATFORM_CORE_API Date {
public:
    constexpr Date() = default;
    static Date now();
    static constexpr Date fromTimeIntervalSince1970(double seconds) { return Date(seconds); }
    static constexpr Date distantPast() { return Date(-62135769600.0); }
    static constexpr Date distantFuture() { return Date(64092211200.0); }

    constexpr double timeIntervalSince1970() const { return seconds_; }
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    double timeIntervalSinceNow() const { return seconds_ - now().seconds_; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    constexpr auto operator<=>(const Date&) const = default;

private:
    constexpr explicit Date(double seconds) : seconds_(seconds) {}
    double seconds_ = 0;
};

}  // namespace platform
