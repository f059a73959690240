/*
 * Turns short texts into values and display strings: truth words into booleans, words into
 * capitalised forms, dates into whole seconds. The functions are independent, though the two
 * capitalising ones share the word splitter.
 */
#include "Kestrova/Shared/Models/ModelText.h"

#include <cmath>
#include <vector>

#include "Platform/Text/Text.h"
#include "Platform/Time/DateFormatter.h"

namespace modeltext {
namespace {
// Two spaces in a row give an empty word between them, so joining with single spaces restores the
// text. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> wordsAtSingleSpaces(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        auto space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

bool isAscii(std::string_view text) {
    // Read as unsigned, since a signed char would make bytes from 0x80 up negative and let them
    // pass.
    for (unsigned char character : text) {
        if (character >= 0x80) return false;
    }
    return true;
}

const platform::DateFormatter& iso8601Full() {
    static const platform::DateFormatter formatter = [] {
        platform::DateFormatter made("yyyy-MM-dd'T'HH:mm:ss.SSSZ", platform::Locale::posix(),
                                     platform::TimeZone::named("UTC").value_or(platform::TimeZone::gmt()));
        made.setCalendar(platform::CalendarIdentifier::iso8601);
        return made;
    }();
    return formatter;
}
}  // namespace

// Five bytes is the longest accepted word, "false"; "YES" gives true, while "maybe" and empty text
// give nullopt.
std::optional<bool> boolValue(std::string_view text) {
    // No text outside ASCII lower-cases to one of these words, so ASCII rules are
    // exact here and keep the Unicode case mapping off the account-decoding path.
    if (text.size() > 5 || !isAscii(text)) return std::nullopt;
    std::string lowered(text);
    for (auto& character : lowered) {
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    }
    if (lowered == "1" || lowered == "yes" || lowered == "true" || lowered == "t" || lowered == "y") return true;
    if (lowered == "0" || lowered == "no" || lowered == "false" || lowered == "f" || lowered == "n") return false;
    return std::nullopt;
}

// "new IBM site" becomes "New IBM Site": a word with a capital in it stays as it is.
std::string capitalizeLowercasedWords(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    bool first = true;
    for (auto word : wordsAtSingleSpaces(text)) {
        if (!first) result += ' ';
        first = false;
        if (platform::text::lowercased(word) == word) {
            result += platform::text::capitalized(word);
        } else {
            result += word;
        }
    }
    return result;
}

// Spaces are dropped and the text ends before its first underscore, so "SOCIAL_MEDIA" becomes
// "Social"; without an underscore substr keeps everything.
std::string formatSelectedCategoryString(std::string_view text) {
    std::string joined;
    for (auto word : wordsAtSingleSpaces(text)) {
        if (platform::text::uppercased(word) == word) {
            joined += platform::text::capitalized(word);
        } else {
            joined += word;
        }
    }
    return joined.substr(0, joined.find('_'));
}

std::optional<std::int64_t> serviceDateSeconds(std::string_view text) {
    auto date = iso8601Full().date(text);
    if (!date) return std::nullopt;
    // trunc drops the fraction toward zero: 1.9 gives 1 and -1.9 gives -1.
    return static_cast<std::int64_t>(std::trunc(date->timeIntervalSince1970()));
}

}  // namespace modeltext
