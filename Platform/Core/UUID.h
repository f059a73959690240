#pragma once
// Random (version 4) UUIDs in the platform's upper-case text form.

#include <string>

#include "Platform/Core/Export.h"

namespace platform {

PLATFORM_CORE_API std::string makeUUIDString();

}  // namespace platform
