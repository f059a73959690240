#pragma once
// HTTP header fields in the order they were set, looked up without regard to
// the case of the name (as HTTP defines names). Values are never logged: they
// carry tokens.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Core/Export.h"

namespace platform {

class PLATFORM_CORE_API HTTPHeaderFields final {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces the field of that name (keeping its place, taking the new
    // spelling of the name), appends it when absent, removes it when the value is nothing.
    void setValue(std::optional<std::string> value, std::string_view field);
    // Adds to a field already present, comma-separated, as HTTP combines
    // repeated fields; appends it otherwise.
    void addValue(std::string_view value, std::string_view field);
    std::optional<std::string> value(std::string_view field) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    bool operator==(const HTTPHeaderFields&) const = default;

private:
    std::vector<Field>::iterator find(std::string_view field);
    std::vector<Field> fields_;
};

}  // namespace platform
