#pragma once
// Makes the device's zone `identifier` while the object lives, then restores the one before; tests use it so that
// days and offsets do not depend on the machine.

#include <optional>
#include <string>

namespace platform::testing {

class ScopedDeviceTimeZone {
public:
    explicit ScopedDeviceTimeZone(const std::string& identifier);
    ~ScopedDeviceTimeZone();
    ScopedDeviceTimeZone(const ScopedDeviceTimeZone&) = delete;
    ScopedDeviceTimeZone& operator=(const ScopedDeviceTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace platform::testing
