#pragma once
// Which environment this build talks to, and that environment's service settings. The environment is the
// "environment" entry of the "BuildConfiguration" property list, in the section named by the app's "Config"
// setting (its information dictionary); the service settings are that environment's section of the gateway
// settings list ("dev1", "nonprod", "nonprod1", "np2"). Service addresses and client ids live only in those
// files, never in code. Reads only; nothing is cached, so a test bundle can be swapped in.

#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Platform/Foundation/Bundle.h"

// The gateway settings of one environment.
struct KESTROVA_APP_CORE_API ApigeeSettings {
    std::string clientId;
    // The data service's base address as a format: "%@" stands where the endpoint name goes.
    std::string apigeeBaseUrl;
    // The identity service's base address; operations append their path unchanged.
    std::string auth0BaseUrl;

    bool operator==(const ApigeeSettings&) const = default;
};

class KESTROVA_APP_CORE_API BuildConfiguration final {
public:
    static constexpr const char* buildConfigurationFileName = "BuildConfiguration";
    static constexpr const char* apigeeSettingsFileName = "ConfigApigee";

    // The current environment's name, or nothing when the "Config" setting, its section or the entry is
    // missing or not text.
    static std::optional<std::string> environment(const platform::Bundle& bundle = platform::Bundle::main());

    // The current environment's section of the gateway settings file; nothing when the environment or its
    // section is missing. A missing or non-text entry reads as the empty text.
    static std::optional<ApigeeSettings> apigeeSettings(const std::string& settingsFileName = apigeeSettingsFileName,
                                                        const platform::Bundle& bundle = platform::Bundle::main());

    // What the services lack to be reached: the environment, its data-service or identity-service address
    // (`which` picks: "apigeeBaseUrl", "auth0BaseUrl"; empty for both), each named with where a person sets
    // it. Empty when nothing is missing.
    static std::vector<std::string> missingServiceSettings(const std::string& which = "",
                                                           const platform::Bundle& bundle = platform::Bundle::main());
    // What a run on the real services lacks, services and sign-ins alike: said on the console at launch, so the
    // person deploying reads it before any button is pressed.
    static std::vector<std::string> missingSettings(const platform::Bundle& bundle = platform::Bundle::main());
};
