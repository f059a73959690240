/*
 * Resolves zone identifiers, with a process-wide override standing in for the system's zone when
 * set. An empty identifier_ marks the autoupdating zone, which identifier() looks up at each call,
 * while current() stores the answer it gets once.
 */
#include "Platform/Time/TimeZone.h"

#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex deviceZoneMutex;
// Guarded by deviceZoneMutex; absent means the system's zone applies.
std::optional<std::string> deviceZoneOverride;

std::string systemZoneIdentifier() {
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucal_getDefaultTimeZone(buffer, 128, &status);
    if (U_FAILURE(status) || length <= 0) return "GMT";
    std::string identifier;
    icu::UnicodeString(buffer, length).toUTF8String(identifier);
    return identifier;
}

std::string deviceZoneIdentifier() {
    {
        std::lock_guard lock(deviceZoneMutex);
        // Returns a copy made under the lock, since an exchange may replace the string right
        // after.
        if (deviceZoneOverride) return *deviceZoneOverride;
    }
    return systemZoneIdentifier();
}

}  // namespace

TimeZone TimeZone::current() { return TimeZone(deviceZoneIdentifier()); }

TimeZone TimeZone::autoupdatingCurrent() { return TimeZone(std::string()); }

TimeZone TimeZone::gmt() { return TimeZone("GMT"); }

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    // An empty identifier would otherwise create the autoupdating zone.
    if (identifier.empty()) return std::nullopt;
    const auto unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())));
    UChar canonical[128];
    UBool isSystemID = false;
    UErrorCode status = U_ZERO_ERROR;
    // Called only to learn whether ICU knows the identifier. The canonical form is dropped, so the
    // zone keeps the caller's spelling.
    ucal_getCanonicalTimeZoneID(unicode.getBuffer(), unicode.length(), canonical, 128, &isSystemID, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return TimeZone(std::string(identifier));
}

std::string TimeZone::identifier() const { return identifier_.empty() ? deviceZoneIdentifier() : identifier_; }

namespace testing {

std::optional<std::string> exchangeDeviceTimeZone(std::optional<std::string> identifier) {
    std::lock_guard lock(deviceZoneMutex);
    return std::exchange(deviceZoneOverride, std::move(identifier));
}

}  // namespace testing

}  // namespace platform
