/*
 * Resolves the app's environment in steps, from the Config setting to a section of the build list
 * to an environment name, and then uses that name to pick the service settings. A break in this
 * chain gives nullopt, while a missing address inside a found section gives empty text. The checks
 * for missing settings walk the same chain and turn what they find lacking into lines that say
 * where to set it.
 */
#include "Kestrova/Core/Config/BuildConfiguration.h"

#include "Platform/Foundation/Settings.h"

namespace {
// Checks the type before get, which would throw on a number or an object; such an entry reads as
// empty, like an absent one.
std::string textEntry(const nlohmann::json& section, const char* key) {
    auto entry = section.find(key);
    return entry != section.end() && entry->is_string() ? entry->get<std::string>() : std::string();
}
}  // namespace

// With Config set to "Release", the name is read from Release.environment. An entry that is text
// but empty is returned as a present, empty name.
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

namespace {
std::string named(const std::string& what, const std::string& list, const std::string& keyPath) {
    return what + " (" + platform::Settings::whereToSet(list, keyPath) + ")";
}

// The order matters: at throws on a path that is not there, and get throws on a value that is not
// text, so each check guards the next.
bool hasText(const nlohmann::json& root, const nlohmann::json::json_pointer& pointer) {
    return root.contains(pointer) && root.at(pointer).is_string() && !root.at(pointer).get<std::string>().empty();
}
}  // namespace

std::vector<std::string> BuildConfiguration::missingServiceSettings(const std::string& which,
                                                                    const platform::Bundle& bundle) {
    // Serves just the hint below: with no Config entry, the reader is pointed at
    // Release.environment.
    auto config = bundle.infoDictionary().value("Config", std::string("Release"));
    auto name = environment(bundle);
    if (!name) return {named("the environment the app talks to", buildConfigurationFileName, config + ".environment")};
    auto settings = apigeeSettings(apigeeSettingsFileName, bundle);
    std::vector<std::string> missing;
    // Without the section there are no addresses to test, so one entry stands for the whole gap,
    // and the return comes before settings is dereferenced.
    if (!settings) {
        missing.push_back(named("the settings of the environment \"" + *name + "\"", apigeeSettingsFileName,
                                *name + ".apigeeBaseUrl"));
        return missing;
    }
    if ((which.empty() || which == "apigeeBaseUrl") && settings->apigeeBaseUrl.empty())
        missing.push_back(named("the data service's address", apigeeSettingsFileName, *name + ".apigeeBaseUrl"));
    if ((which.empty() || which == "auth0BaseUrl") && settings->auth0BaseUrl.empty())
        missing.push_back(named("the identity service's address", apigeeSettingsFileName, *name + ".auth0BaseUrl"));
    return missing;
}

std::vector<std::string> BuildConfiguration::missingSettings(const platform::Bundle& bundle) {
    auto missing = missingServiceSettings("", bundle);
    // An absent list becomes an empty object, so both keys are reported as missing instead of the
    // check being skipped.
    auto google = bundle.propertyList("ConfigLocal").value_or(nlohmann::json::object());
    // Each key is spelled in two ways that must stay in step: as a JSON pointer for the lookup,
    // /emailProviders/gmail/clientID, and with dots for the hint, emailProviders.gmail.clientID.
    for (const char* key : {"clientID", "serverClientID"}) {
        if (!hasText(google, nlohmann::json::json_pointer(std::string("/emailProviders/gmail/") + key)))
            missing.push_back(named(std::string("the Google sign-in's ") + key, "ConfigLocal",
                                    std::string("emailProviders.gmail.") + key));
    }
    auto microsoft = bundle.propertyList("OutlookSettings").value_or(nlohmann::json::object());
    if (!hasText(microsoft, nlohmann::json::json_pointer("/client_id")))
        missing.push_back(named("the Microsoft sign-in's client_id", "OutlookSettings", "client_id"));
    return missing;
}
