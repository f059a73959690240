#include "Platform/Text/Locale.h"

#include <unicode/uloc.h>

#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex deviceLocaleMutex;
std::optional<std::string> deviceLocaleOverride;

std::string deviceLocaleIdentifier() {
    std::lock_guard lock(deviceLocaleMutex);
    if (deviceLocaleOverride) return *deviceLocaleOverride;
    // ICU reads the environment (LC_ALL, LC_MESSAGES, LANG) once; "C" and
    // "POSIX" give "en_US_POSIX".
    return uloc_getDefault();
}

}  // namespace

Locale Locale::current() { return Locale(deviceLocaleIdentifier()); }

std::string Locale::identifier() const { return identifier_.empty() ? deviceLocaleIdentifier() : identifier_; }

namespace testing {

std::optional<std::string> exchangeDeviceLocale(std::optional<std::string> identifier) {
    std::lock_guard lock(deviceLocaleMutex);
    return std::exchange(deviceLocaleOverride, std::move(identifier));
}

}  // namespace testing

}  // namespace platform
