#pragma once
// Reading members out of a JSON reply whose shape the service does not promise: a member that is missing or of
// another type reads as absent, never as an exception.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace messaging::detail {

// The member `key` when it is a text.
inline std::optional<std::string> textMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The member `key` when it is a list of texts only.
inline std::optional<std::vector<std::string>> textListMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return std::nullopt;
    std::vector<std::string> lines;
    for (const auto& line : *found) {
        if (!line.is_string()) return std::nullopt;
        lines.push_back(line.get<std::string>());
    }
    return lines;
}

}  // namespace messaging::detail
