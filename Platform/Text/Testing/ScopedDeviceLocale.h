#pragma once
// Makes the device's locale `identifier` while the object lives, then restores the one before, so texts formatted
// for the device do not depend on the machine's locale.

#include <optional>
#include <string>

namespace platform::testing {

class ScopedDeviceLocale {
public:
    explicit ScopedDeviceLocale(const std::string& identifier);
    ~ScopedDeviceLocale();
    ScopedDeviceLocale(const ScopedDeviceLocale&) = delete;
    ScopedDeviceLocale& operator=(const ScopedDeviceLocale&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace platform::testing
