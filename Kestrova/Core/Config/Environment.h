#pragma once
// One build environment entry of the analytics settings: its type and the crash
// reporter's key for it. Records only; reading the settings file is not here.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"

enum class EnvironmentTypes { QA, Prod, Integration, DEV, Mock };

KESTROVA_APP_CORE_API std::string toString(EnvironmentTypes type);
template <>
KESTROVA_APP_CORE_API std::optional<EnvironmentTypes> fromString<EnvironmentTypes>(std::string_view text);

struct KESTROVA_APP_CORE_API Environment {
    std::optional<EnvironmentTypes> environmentType;
    std::optional<std::string> crashReportUserKey;

    // Both members optional; a type text naming no environment fails the read.
    static Decoded<Environment> decode(const nlohmann::json& json);
    bool operator==(const Environment&) const = default;
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const Environment& environment);

namespace decoding {
// Reads one entry inside a larger read (throws `DecodingFailure`).
KESTROVA_APP_CORE_API Environment readEnvironment(const nlohmann::json& json);
}  // namespace decoding
