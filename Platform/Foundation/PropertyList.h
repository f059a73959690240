#pragma once
// Reads property lists (XML and binary) into JSON values: dictionary -> object, array, string, integer, real,
// bool. The app's property lists are settings files that hold only those kinds; a date arrives as ISO 8601 text
// in UTC ("2001-01-01T00:00:00Z") and data as base64 text, since no reader needs them as their own kinds.
// Integers are read as signed 64-bit numbers. Not for writing property lists.
//
// Whatever the bytes hold, reading gives a value or an error and never crashes: malformed, truncated,
// cyclic or absurdly deep input is an error, and so is text that is not UTF-8 or holds a NUL character.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"

namespace platform {

inline constexpr const char* CocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr int PropertyListReadCorruptError = 3840;

// Deeper nesting than this is refused; settings files nest a handful of levels.
inline constexpr int PropertyListMaximumDepth = 512;

struct PLATFORM_CORE_API PropertyListReading {
    std::optional<nlohmann::json> value;  // the root, when the bytes were a property list
    std::optional<Error> error;           // why they were not, otherwise
    // A date or data value was read as text somewhere in the value: readers that take only what JSON can
    // express refuse such a file.
    bool holdsDatesOrData = false;
};

PLATFORM_CORE_API PropertyListReading readPropertyList(std::span<const std::uint8_t> bytes);
PLATFORM_CORE_API PropertyListReading readPropertyList(std::string_view bytes);

}  // namespace platform
