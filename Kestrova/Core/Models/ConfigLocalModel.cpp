/*
 * Turns the bundled property list into provider settings, and writes settings back out as JSON
 * under the same keys. Reading runs from the file's bytes to a JSON root, then through decode,
 * which builds one entry per provider. The bundle and root readers reduce a failure to an empty
 * optional, so a caller that needs the decoding result itself has to use decode.
 */
#include "Kestrova/Core/Models/ConfigLocalModel.h"

#include "Platform/Foundation/PropertyList.h"

namespace {
EmailProviderConfig readProviderConfig(const nlohmann::json& json) {
    decoding::requireObject(json);
    return EmailProviderConfig{decoding::optionalString(json, "clientID"),
                               decoding::optionalString(json, "serverClientID"),
                               decoding::optionalString(json, "scopeAPI")};
}
}  // namespace

Decoded<ConfigLocalModel> ConfigLocalModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        ConfigLocalModel model;
        // Without this table the optional map stays unset, while an empty table gives an empty
        // map; to_json keeps the two apart.
        if (const auto* table = decoding::member(json, "emailProviders")) {
            decoding::requireObject(*table, "emailProviders");
            std::map<std::string, EmailProviderConfig> configs;
            // Items, not structured bindings: clang before 16 cannot capture a binding in a lambda.
            for (const auto& item : table->items()) {
                const auto& entry = item.value();
                // The path, "emailProviders.gmail" for the key "gmail", names the entry being
                // read. One entry of the wrong kind refuses the whole model, not just that
                // provider.
                configs.emplace(item.key(), decoding::nested("emailProviders." + item.key(),
                                                             [&] { return readProviderConfig(entry); }));
            }
            model.emailProviderConfigs = std::move(configs);
        }
        return model;
    });
}

std::optional<ConfigLocalModel> ConfigLocalModel::fromPropertyListRoot(const nlohmann::json& root) {
    if (!root.is_object()) return std::nullopt;
    return decode(root).toOptional();
}

std::optional<ConfigLocalModel> ConfigLocalModel::getInstance(const platform::Bundle& bundle) {
    auto bytes = bundle.data("ConfigLocal", "plist");
    if (!bytes) return std::nullopt;
    auto reading = platform::readPropertyList(*bytes);
    // The settings are read as JSON, which has no date or data: a file holding one is refused whole rather
    // than read with the value turned into text.
    if (!reading.value || reading.holdsDatesOrData) return std::nullopt;
    return fromPropertyListRoot(*reading.value);
}

void to_json(nlohmann::json& json, const EmailProviderConfig& config) {
    json = nlohmann::json::object();
    // An absent setting is left out rather than written as null, so a config with none becomes {}.
    if (config.clientID) json["clientID"] = *config.clientID;
    if (config.serverClientID) json["serverClientID"] = *config.serverClientID;
    if (config.scopeAPI) json["scopeAPI"] = *config.scopeAPI;
}

void to_json(nlohmann::json& json, const ConfigLocalModel& model) {
    json = nlohmann::json::object();
    if (model.emailProviderConfigs) {
        // The assignment yields a reference to the stored element, so the loop fills the table
        // inside json and not a copy.
        auto& table = json["emailProviders"] = nlohmann::json::object();
        for (const auto& [key, config] : *model.emailProviderConfigs) table[key] = config;
    }
}
