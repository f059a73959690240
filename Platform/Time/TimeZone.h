#pragma once
// A time zone by its identifier ("America/New_York", "GMT", "UTC"), or the
// device's zone. Dates are instants; a zone only matters where they meet
// calendar days and wall-clock times (platform::Calendar, DateFormatter).
//
// The device's zone comes in two forms, as on the phone platform: current()
// reads it once, autoupdatingCurrent() follows later changes of it wherever it
// is used.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/Core/Export.h"

namespace platform {

class PLATFORM_CORE_API TimeZone {
public:
    static TimeZone current();
    static TimeZone autoupdatingCurrent();
    static TimeZone gmt();
    // Absent for an identifier the time-zone database does not know. Offsets
    // such as "GMT+05:30" are known.
    static std::optional<TimeZone> named(std::string_view identifier);

    // The zone's identifier; for the autoupdating zone, the device's zone now.
    std::string identifier() const;
    bool isAutoupdating() const { return identifier_.empty(); }

    bool operator==(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;  // empty: the device's zone, read at each use
};

namespace testing {
// Test seam: makes the device's zone `identifier` (none: the system's again) and answers the one it replaces.
PLATFORM_CORE_API std::optional<std::string> exchangeDeviceTimeZone(std::optional<std::string> identifier);
}  // namespace testing

}  // namespace platform
