/*
 * Turns text holding a NUL into a discarded value and otherwise parses with the library's
 * exceptions switched off.
 */
#include "Platform/Foundation/JSONParsing.h"

#include <cstring>

namespace platform {

nlohmann::json parseJSON(std::string_view text) {
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace platform
