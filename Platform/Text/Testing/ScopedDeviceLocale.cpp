/*
 * The constructor swaps in the override and the destructor restores its predecessor, so nested
 * scopes must unwind in reverse.
 */
#include "Platform/Text/Testing/ScopedDeviceLocale.h"

#include "Platform/Text/Locale.h"

namespace platform::testing {

ScopedDeviceLocale::ScopedDeviceLocale(const std::string& identifier) : previous_(exchangeDeviceLocale(identifier)) {}

ScopedDeviceLocale::~ScopedDeviceLocale() { exchangeDeviceLocale(previous_); }

}  // namespace platform::testing
