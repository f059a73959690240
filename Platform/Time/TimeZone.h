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

namespace platform {

class TimeZone {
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
// Makes the device's zone `identifier` while the object lives, then restores the
// one before; tests use it so that days and offsets do not depend on the machine.
class ScopedDeviceTimeZone {
public:
    explicit ScopedDeviceTimeZone(const std::string& identifier);
    ~ScopedDeviceTimeZone();
    ScopedDeviceTimeZone(const ScopedDeviceTimeZone&) = delete;
    ScopedDeviceTimeZone& operator=(const ScopedDeviceTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};
}  // namespace testing

}  // namespace platform
