#pragma once
// A locale by its identifier ("en_US_POSIX", "de_DE"), as date formatting
// reads it: month names, AM/PM symbols, zone names, default patterns. The
// device's locale follows later changes of it when used as
// autoupdatingCurrent().

#include <optional>
#include <string>
#include <utility>

#include "Platform/Core/Export.h"

namespace platform {

class PLATFORM_CORE_API Locale {
public:
    explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}
    static Locale current();
    static Locale autoupdatingCurrent() { return Locale(std::string()); }
    // The fixed English locale for machine-readable texts.
    static Locale posix() { return Locale("en_US_POSIX"); }

    // The locale's identifier; for the autoupdating locale, the device's now.
    std::string identifier() const;
    bool isAutoupdating() const { return identifier_.empty(); }

    bool operator==(const Locale&) const = default;

private:
    std::string identifier_;  // empty: the device's locale, read at each use
};

namespace testing {
// Test seam: makes the device's locale `identifier` (none: the system's again) and answers the one it replaces.
PLATFORM_CORE_API std::optional<std::string> exchangeDeviceLocale(std::optional<std::string> identifier);
}  // namespace testing

}  // namespace platform
