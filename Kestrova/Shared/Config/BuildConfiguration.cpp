/*
 * Finds the service settings that go with the running build in two steps. The bundle's "Config"
 * entry names a section of the build configuration property list, whose "environment" text in turn
 * names the section of the settings file that apigeeSettings reads. A missing link ends either
 * lookup with nullopt.
 */
#include "Kestrova/Shared/Config/BuildConfiguration.h"

namespace {
// An absent key and a value that is not a string both give empty text, so apigeeSettings can
// return a record with blank fields; nullopt means that the chain broke before a section was
// reached.
std::string textEntry(const nlohmann::json& section, const char* key) {
    auto entry = section.find(key);
    return entry != section.end() && entry->is_string() ? entry->get<std::string>() : std::string();
}
}  // namespace

std::optional<std::string> BuildConfiguration::environment(const platform::Bundle& bundle) {
    const auto& info = bundle.infoDictionary();
    auto config = info.find("Config");
    if (config == info.end() || !config->is_string()) return std::nullopt;
    auto sections = bundle.propertyList(buildConfigurationFileName);
    if (!sections || !sections->is_object()) return std::nullopt;
    auto section = sections->find(config->get<std::string>());
    if (section == sections->end() || !section->is_object()) return std::nullopt;
    auto environment = section->find("environment");
    if (environment == section->end() || !environment->is_string()) return std::nullopt;
    return environment->get<std::string>();
}

std::optional<ApigeeSettings> BuildConfiguration::apigeeSettings(const std::string& settingsFileName,
                                                                 const platform::Bundle& bundle) {
    auto name = environment(bundle);
    if (!name) return std::nullopt;
    auto environments = bundle.propertyList(settingsFileName);
    if (!environments || !environments->is_object()) return std::nullopt;
    auto section = environments->find(*name);
    if (section == environments->end() || !section->is_object()) return std::nullopt;
    return ApigeeSettings{textEntry(*section, "clientId"), textEntry(*section, "apigeeBaseUrl"),
                          textEntry(*section, "auth0BaseUrl")};
}
