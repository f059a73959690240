/*
 * Keeps fields in a plain vector and searches it linearly, comparing names without case. Both
 * writing methods look a name up before appending, so there is at most one entry per name. Reading
 * relies on that and returns the first match.
 */
#include "Platform/Network/HTTPHeaderFields.h"

#include <algorithm>

namespace platform {

namespace {
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // Only ASCII letters are folded, whatever the locale.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}
}  // namespace

std::vector<HTTPHeaderFields::Field>::iterator HTTPHeaderFields::find(std::string_view field) {
    return std::find_if(fields_.begin(), fields_.end(),
                        [&](const Field& entry) { return equalsIgnoringCase(entry.first, field); });
}

void HTTPHeaderFields::setValue(std::optional<std::string> value, std::string_view field) {
    auto found = find(field);
    if (!value) {
        // Removing an absent field does nothing.
        if (found != fields_.end()) fields_.erase(found);
        return;
    }
    if (found == fields_.end()) {
        fields_.emplace_back(std::string(field), std::move(*value));
        return;
    }
    found->first = std::string(field);
    found->second = std::move(*value);
}

// Unlike setValue, this keeps the spelling of the name already stored: adding "b" to a field
// holding "a" gives "a, b".
void HTTPHeaderFields::addValue(std::string_view value, std::string_view field) {
    auto found = find(field);
    if (found == fields_.end()) {
        fields_.emplace_back(std::string(field), std::string(value));
        return;
    }
    found->second += ", ";
    found->second += value;
}

std::optional<std::string> HTTPHeaderFields::value(std::string_view field) const {
    auto found = std::find_if(fields_.begin(), fields_.end(),
                              [&](const Field& entry) { return equalsIgnoringCase(entry.first, field); });
    if (found == fields_.end()) return std::nullopt;
    // Returns a copy, which later changes to the fields cannot affect.
    return found->second;
}

}  // namespace platform
