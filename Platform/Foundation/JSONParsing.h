#pragma once
// Parses outside text (a reply, a token's claims, a resource file) as one JSON value. The JSON library on
// its own stops reading at a NUL byte and takes "[1]\0garbage" for [1]; a NUL is never part of JSON text,
// so text holding one is refused here.

#include <string_view>

#include <nlohmann/json.hpp>

#include "Platform/Core/Export.h"

namespace platform {

// The value (top-level fragments allowed), or a discarded value when the text is not exactly one JSON value.
PLATFORM_CORE_API nlohmann::json parseJSON(std::string_view text);

}  // namespace platform
