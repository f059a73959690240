#pragma once
// Process-wide helpers around the app package and the process: whether the platform's test runner runs the
// process, JSON resources read by name (content files and the mock back-end's fixtures), and the
// check of a mailbox's provider word against the providers the app knows. Safe on any thread.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Platform/Foundation/Bundle.h"

// The environment variable the platform's test runner sets; its presence keeps the appearance hooks off.
inline constexpr const char* TEST_RUNNER_ENVIRONMENT_VARIABLE = "XCTestConfigurationFilePath";

// True when the process environment holds the test runner's variable, whatever its value; read once.
KESTROVA_APP_CORE_API bool isRunningTestCases();

// The parsed content of the package resource "<resourceName>.json" (an object, an array or a single value);
// absent, silently, when it is missing, unreadable or not JSON.
KESTROVA_APP_CORE_API std::optional<nlohmann::json> readFromJSON(
    const std::string& resourceName, const platform::Bundle& bundle = platform::Bundle::main());

// True exactly when the word is one of the known mail-provider words (compared as it stands, case-sensitive).
// Callers pass the provider word of an address, such as emailAddressDomain() gives it.
KESTROVA_APP_CORE_API bool isValidEmailDomain(const std::string& domain);
