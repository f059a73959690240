#pragma once
// Random (version 4) UUIDs in the platform's upper-case text form.

#include <string>

namespace platform {

std::string makeUUIDString();

}  // namespace platform
