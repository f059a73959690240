/*
 * Swaps the device zone override in and the saved one back, so nested objects must end in reverse
 * order.
 */
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"

#include "Platform/Time/TimeZone.h"

namespace platform::testing {

ScopedDeviceTimeZone::ScopedDeviceTimeZone(const std::string& identifier)
    : previous_(exchangeDeviceTimeZone(identifier)) {}

ScopedDeviceTimeZone::~ScopedDeviceTimeZone() { exchangeDeviceTimeZone(previous_); }

}  // namespace platform::testing
