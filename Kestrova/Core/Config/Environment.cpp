/*
 * Converts environment entries between JSON and records, with one table giving the type texts for
 * both directions. Reading goes from decode through readEnvironment to fromString, and writing
 * uses toString, so a type written from the table reads back as the same value.
 */
#include "Kestrova/Core/Config/Environment.h"

#include <array>
#include <utility>

namespace {
// A new type needs a row here and a larger size: without the row toString gives empty text, and a
// size above the row count leaves a null text for fromString to compare.
constexpr std::array<std::pair<EnvironmentTypes, const char*>, 5> environmentTexts = {{
    {EnvironmentTypes::QA, "QA"},
    {EnvironmentTypes::Prod, "Prod"},
    {EnvironmentTypes::Integration, "Integration"},
    {EnvironmentTypes::DEV, "DEV"},
    {EnvironmentTypes::Mock, "Mock"},
}};
}  // namespace

std::string toString(EnvironmentTypes type) {
    for (const auto& [value, text] : environmentTexts) {
        if (value == type) return text;
    }
    return {};
}

template <>
std::optional<EnvironmentTypes> fromString<EnvironmentTypes>(std::string_view text) {
    // The match is exact, case included: "Prod" is found, "prod" is not.
    for (const auto& [value, name] : environmentTexts) {
        if (text == name) return value;
    }
    return std::nullopt;
}

namespace decoding {
Environment readEnvironment(const nlohmann::json& json) {
    requireObject(json);
    Environment environment;
    if (auto typeText = optionalString(json, "environmentType")) {
        environment.environmentType = fromString<EnvironmentTypes>(*typeText);
        if (!environment.environmentType) {
            fail(DecodingError::Kind::dataCorrupted, "environmentType", "no environment named \"" + *typeText + "\"");
        }
    }
    environment.crashReportUserKey = optionalString(json, "crashReportUserKey");
    return environment;
}
}  // namespace decoding

Decoded<Environment> Environment::decode(const nlohmann::json& json) {
    return decoding::run([&] { return decoding::readEnvironment(json); });
}

void to_json(nlohmann::json& json, const Environment& environment) {
    // Starting from an object makes a record with neither member write as {} and not as null.
    json = nlohmann::json::object();
    if (environment.environmentType) json["environmentType"] = toString(*environment.environmentType);
    if (environment.crashReportUserKey) json["crashReportUserKey"] = *environment.crashReportUserKey;
}
