#pragma once
// The mail providers' sign-in settings of a deployment, as the "ConfigLocal"
// property list in the app package gives them. Each deployment supplies its own
// file; the program holds none of these values.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Platform/Foundation/Bundle.h"

struct KESTROVA_APP_CORE_API EmailProviderConfig {
    std::optional<std::string> clientID;
    std::optional<std::string> serverClientID;
    std::optional<std::string> scopeAPI;
};

struct KESTROVA_APP_CORE_API ConfigLocalModel {
    // By provider key ("gmail" is the one the app looks up).
    std::optional<std::map<std::string, EmailProviderConfig>> emailProviderConfigs;

    // The settings from the property list's root as JSON: nothing when the root
    // is not a dictionary or a value has the wrong kind. Silent by design: the
    // sign-in simply does not start.
    static std::optional<ConfigLocalModel> fromPropertyListRoot(const nlohmann::json& root);
    // Reads "ConfigLocal.plist" of the bundle afresh on every call; nothing when
    // it is missing or unreadable.
    static std::optional<ConfigLocalModel> getInstance(const platform::Bundle& bundle = platform::Bundle::main());
    static Decoded<ConfigLocalModel> decode(const nlohmann::json& json);
};

KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const EmailProviderConfig& config);
KESTROVA_APP_CORE_API void to_json(nlohmann::json& json, const ConfigLocalModel& model);
