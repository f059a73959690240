/*
 * Looks up localized text and classifies or reshapes short strings. The category, word and e-mail
 * functions share one splitter, components(), and leave letter case and character counting to the
 * platform's text functions, so they don't treat bytes as letters.
 */
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

#include <array>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Text.h"

namespace {

// Every piece between separators, empty pieces included, so that doubled separators survive a round trip.
std::vector<std::string> components(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The tail is added even when empty, so the result has at least one piece and callers may use
    // front() and back() unchecked. "a__b" split at '_' gives "a", "" and "b".
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

std::string localizedString(const std::string& key, const std::string& comment) {
    return platform::Bundle::main().localizedString(key, comment);
}

bool isNumber(const std::string& text) { return !text.empty() && platform::text::consistsOfDecimalDigits(text); }

std::optional<bool> boolValue(const std::string& text) {
    constexpr std::array<std::string_view, 5> trueWords{"1", "yes", "true", "t", "y"};
    constexpr std::array<std::string_view, 5> falseWords{"0", "no", "false", "f", "n"};
    const std::string lowered = platform::text::lowercased(text);
    for (auto word : trueWords) {
        if (lowered == word) return true;
    }
    for (auto word : falseWords) {
        if (lowered == word) return false;
    }
    return std::nullopt;
}

std::string formatSelectedCategoryString(const std::string& text) {
    std::string joined;
    for (const auto& word : components(text, ' ')) {
        // A word equal to its own upper-case form has no lower-case letters, which marks it as a
        // code. Words are joined without the space.
        joined += word == platform::text::uppercased(word) ? platform::text::capitalized(word) : word;
    }
    // Cuts at the first underscore, after the capitalising.
    return components(joined, '_').front();
}

std::string capitalizeLowercasedWords(const std::string& text) {
    std::string result;
    bool first = true;
    for (const auto& word : components(text, ' ')) {
        if (!first) result += ' ';
        first = false;
        // Mixed-case words such as "iPhone" differ from their lower-case form and are kept.
        result += word == platform::text::lowercased(word) ? platform::text::capitalized(word) : word;
    }
    return result;
}

std::string capitalizingFirstLetter(const std::string& text) {
    const std::size_t count = platform::text::characterCount(text);
    if (count == 0) return text;
    // Prefix and suffix count characters, so a multi-byte first letter stays whole.
    return platform::text::uppercased(platform::text::prefix(text, 1)) + platform::text::suffix(text, count - 1);
}

std::optional<std::string> emailAddressDomain(const std::string& text) {
    const auto parts = components(text, '@');
    if (parts.size() < 2) return std::nullopt;
    return platform::text::lowercased(components(parts.back(), '.').front());
}
